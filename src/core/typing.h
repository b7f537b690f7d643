// Typing a text into whatever window has the keyboard focus, key by key.
#pragma once

#include <string>

#include "platform/desktop.h"

namespace vantorello {

// One character, then a 10 ms pause, for each character of the UTF-8 text.
void typetext(Desktop& desktop, const std::string& text);
// One character: the layout's key (with Shift if it needs it), or the desktop's other way
// when the layout has no key for it.
void typechar(Desktop& desktop, char32_t ch);

} // namespace vantorello
