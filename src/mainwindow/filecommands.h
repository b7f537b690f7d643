// Save and Load as the user meets them: the question before a file is replaced, the message
// after a failure. Plain C++, so it is tested on every platform; the window shows the boxes.
#pragma once

#include <string>

#include "core/actiontable.h"

namespace vantorello {

// Message boxes by the Windows button-and-icon code, the answer the pressed button's
// Windows number; messageboxes.h shows them.
inline constexpr int mbOk = 0;
inline constexpr int mbYesno = 4;
inline constexpr int mbIconquestion = 32;
inline constexpr int mbIconexclamation = 48;
inline constexpr int mbDefbuttoN2 = 256;

inline constexpr int idok = 1;
inline constexpr int idyes = 6;
inline constexpr int idno = 7;

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // An empty title means the application's own, "Vantorello".
    virtual int messageBox(const std::string& text, int code, const std::string& title = {}) = 0;
};

// The name is UTF-8 on Windows and the file system's bytes elsewhere. Both do nothing for an
// empty name (a cancelled file dialog) and return whether the table was written or read; a
// failure's box gives its reason on a line of its own.
bool saveWithQuestion(const ActionTable& table, MessageBoxes& boxes, const std::string& name);
bool loadWithMessage(ActionTable& table, MessageBoxes& boxes, const std::string& name);

} // namespace vantorello
