// Message boxes as the file routines use them: a text, a button-and-icon code and a title;
// the answer is the pressed button. The main window shows them; tests record them.
#pragma once

#include <string>

namespace vantorello {

inline constexpr int MB_OK = 0;
inline constexpr int MB_YESNO = 4;
inline constexpr int MB_ICONQUESTION = 32;
inline constexpr int MB_ICONEXCLAMATION = 48;
inline constexpr int MB_DEFBUTTON2 = 256;

inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // An empty title means the application's own, "Vantorello".
    virtual int msgbox(const std::string& text, int code, const std::string& title = {}) = 0;
};

} // namespace vantorello
