// Message boxes that record what was shown and answer from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "actionfile/messagebox.h"

struct ShownBox {
    std::string text;
    int code = 0;
    std::string title;
    bool operator==(const ShownBox&) const = default;
};

class RecordingMessageBoxes : public vantorello::MessageBoxes {
  public:
    // Answers given in order; once they run out, Yes to a question and OK to the rest.
    std::deque<int> answers;
    std::vector<ShownBox> shown;

    int msgbox(const std::string& text, int code, const std::string& title) override {
        shown.push_back({text, code, title});
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (code & vantorello::MB_YESNO) ? vantorello::IDYES : vantorello::IDOK;
    }
};

inline const ShownBox overwritequestion{"Overwrite existing file?", 292, ""};
inline const ShownBox savefailure{"Error occurred while trying to close file, please retry.", 48,
                                  ""};
inline const ShownBox loadfailure{"Error encountered while trying to open file, please retry.", 48,
                                  "Text Editor"};
