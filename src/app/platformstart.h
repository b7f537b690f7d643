// What the start of the program does differently on each platform; the build picks
// platformstart_x11.cpp or platformstart_win32.cpp.
#pragma once

#include <string>
#include <vector>

#include <QStringList>

namespace vantorello {

// Standard output and error reach the console the program was started from.
void attachconsole();

// The arguments after the program name, as text with every character intact and as the
// bytes the file system takes names in.
struct StartArguments {
    QStringList text;
    std::vector<std::string> bytes;
};
StartArguments startarguments(int argc, char** argv);

// A reader of the --verbose lines that goes away (a pipe into head) must not end a run.
void survivelostreader();

// The X display the window will be on, -display included; nullptr for the default, and
// always on Windows.
const char* windowdisplay(int argc, char** argv);

} // namespace vantorello
