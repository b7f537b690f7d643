// Save and Load as the user meets them: the question before a file is replaced, the message
// after a failure. Plain C++, so it is tested on every platform; the window shows the boxes.
#pragma once

#include <string>

#include "core/actiontable.h"

namespace vantorello {

// What Save and Load ask and tell the user.
class FileMessages {
  public:
    virtual ~FileMessages() = default;
    // Whether the named file may be replaced: only a Yes says so.
    virtual bool askOverwrite(const std::string& name) = 0;
    // reason says what went wrong in a sentence; it may be empty.
    virtual void tellSaveFailed(const std::string& reason) = 0;
    virtual void tellLoadFailed(const std::string& reason) = 0;
};

inline constexpr const char* overwriteQuestion = "Overwrite existing file?";
inline constexpr const char* saveFailedMessage =
    "Error occurred while trying to close file, please retry.";
inline constexpr const char* loadFailedMessage =
    "Error encountered while trying to open file, please retry.";
// Not the program's name: this box has always been titled so, and users know it by that.
inline constexpr const char* loadFailedTitle = "Text Editor";

// The message, and on a line of its own what went wrong.
std::string withReason(const char* message, const std::string& reason);

// The name is UTF-8 on Windows and the file system's bytes elsewhere. Both do nothing for an
// empty name (a cancelled file dialog) and return whether the table was written or read.
bool saveWithQuestion(const ActionTable& table, FileMessages& messages, const std::string& name);
bool loadWithMessage(ActionTable& table, FileMessages& messages, const std::string& name);

} // namespace vantorello
