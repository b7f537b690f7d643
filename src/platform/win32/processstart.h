// What a windowed Windows program must do for itself at start: read its arguments in full
// Unicode and find the console it was started from.
#pragma once

#include <string>
#include <vector>

namespace vantorello {

// The arguments after the program name, in UTF-8; the narrow argv loses every character
// outside the ANSI code page.
std::vector<std::string> commandLineArguments();

// Standard output and error go to the console the program was started from, unless they are
// redirected already: a windowed program has no console of its own.
void useParentConsole();

} // namespace vantorello
