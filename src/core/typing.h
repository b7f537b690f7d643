// Typing a text into whatever window has the keyboard focus, character by character.
#pragma once

#include <string>

#include "platform/desktop.h"

namespace vantorello {

// Each character of the UTF-8 text, then a 10 ms pause, all inside one beginText/endtext;
// the whole text before it returns. A character the desktop is not ready for waits in pauses
// of the same length.
void typeText(Desktop& desktop, const std::string& text);

} // namespace vantorello
