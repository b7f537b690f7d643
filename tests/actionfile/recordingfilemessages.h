// File messages that record what was shown and answer from a script.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "mainwindow/filecommands.h"

enum class BoxKind { Question, Warning };

struct ShownBox {
    std::string text;
    BoxKind kind = BoxKind::Warning;
    std::string title;
    bool operator==(const ShownBox&) const = default;
};

// Readable in a failed expectation.
inline void PrintTo(const ShownBox& box, std::ostream* os) {
    *os << "{\"" << box.text << "\", " << (box.kind == BoxKind::Question ? "question" : "warning")
        << ", \"" << box.title << "\"}";
}

inline const ShownBox overwriteBox{"Overwrite existing file?", BoxKind::Question, ""};
inline const ShownBox saveFailure{"Error occurred while trying to close file, please retry.",
                                  BoxKind::Warning, ""};
inline const ShownBox loadFailure{"Error encountered while trying to open file, please retry.",
                                  BoxKind::Warning, "Text Editor"};

class RecordingFileMessages : public vantorello::FileMessages {
  public:
    // Answers to the overwrite question in order; once they run out, Yes.
    std::deque<bool> answers;
    std::vector<ShownBox> shown;
    std::vector<std::string> askedAbout; // the names the question was asked for

    bool askOverwrite(const std::string& name) override {
        shown.push_back(overwriteBox);
        askedAbout.push_back(name);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void tellSaveFailed(const std::string& reason) override {
        shown.push_back(
            {vantorello::withReason(saveFailure.text.c_str(), reason), BoxKind::Warning, ""});
    }
    void tellLoadFailed(const std::string& reason) override {
        shown.push_back({vantorello::withReason(loadFailure.text.c_str(), reason), BoxKind::Warning,
                         loadFailure.title});
    }
};

// A failure box with its reason on the line below the message.
inline ShownBox withReason(ShownBox box, const std::string& reason) {
    box.text += "\n" + reason;
    return box;
}

// The boxes with the reasons taken off, for tests about which box came; a failure box that
// gave no reason is marked, so that it never matches.
inline std::vector<ShownBox> withoutReasons(std::vector<ShownBox> shown) {
    for (ShownBox& box : shown) {
        const std::size_t end = box.text.find('\n');
        if (end != std::string::npos && end + 1 < box.text.size())
            box.text.erase(end);
        else if (box.kind == BoxKind::Warning)
            box.text += " (no reason given)";
    }
    return shown;
}
