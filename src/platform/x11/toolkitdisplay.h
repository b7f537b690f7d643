// The display the toolkit connects to, so that the desktop's own connection opens the same
// one: Qt's xcb platform takes "-display NAME" from the command line before $DISPLAY.
#pragma once

namespace vantorello {

// The NAME of the last "-display NAME" among the arguments; nullptr when there is none,
// which means $DISPLAY.
const char* toolkitDisplay(int argc, char** argv);

} // namespace vantorello
