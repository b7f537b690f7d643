// Message boxes that record what was shown and answer from a script.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "mainwindow/filecommands.h"

struct ShownBox {
    std::string text;
    int code = 0;
    std::string title;
    bool operator==(const ShownBox&) const = default;
};

// Readable in a failed expectation.
inline void PrintTo(const ShownBox& box, std::ostream* os) {
    *os << "{\"" << box.text << "\", " << box.code << ", \"" << box.title << "\"}";
}

class RecordingMessageBoxes : public vantorello::MessageBoxes {
  public:
    // Answers given in order; once they run out, Yes to a question and OK to the rest.
    std::deque<int> answers;
    std::vector<ShownBox> shown;

    int messageBox(const std::string& text, int code, const std::string& title) override {
        shown.push_back({text, code, title});
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (code & vantorello::mbYesno) ? vantorello::idyes : vantorello::idok;
    }
};

inline const ShownBox overwriteQuestion{"Overwrite existing file?", 292, ""};
inline const ShownBox saveFailure{"Error occurred while trying to close file, please retry.", 48,
                                  ""};
inline const ShownBox loadFailure{"Error encountered while trying to open file, please retry.", 48,
                                  "Text Editor"};

// A failure box with its reason on the line below the message.
inline ShownBox withReason(ShownBox box, const std::string& reason) {
    box.text += "\n" + reason;
    return box;
}

// The boxes with the reasons taken off, for tests about which box came; a failure box
// (code 48) that gave no reason is marked, so that it never matches.
inline std::vector<ShownBox> withoutReasons(std::vector<ShownBox> shown) {
    for (ShownBox& box : shown) {
        const std::size_t end = box.text.find('\n');
        if (end != std::string::npos && end + 1 < box.text.size())
            box.text.erase(end);
        else if (box.code == vantorello::mbIconexclamation)
            box.text += " (no reason given)";
    }
    return shown;
}
