// What the start of the program does differently on each platform; the build picks
// platformstart_x11.cpp or platformstart_win32.cpp.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QStringList>

#include "platform/desktop.h"

namespace vantorello {

// Standard output and error reach the console the program was started from.
void attachConsole();

// The arguments after the program name, as text with every character intact and as the
// bytes the file system takes names in.
struct StartArguments {
    QStringList text;
    std::vector<std::string> bytes;
};
StartArguments startArguments(int argc, char** argv);

// A reader of the --verbose lines that goes away (a pipe into head) must not end a run.
void surviveLostReader();

// The X display the window will be on, -display included; nullptr for the default, and
// always on Windows.
const char* windowDisplay(int argc, char** argv);

// The desktop backend for this session, picked at start-up: on a Wayland session the
// compositor's own virtual pointer and keyboard when it offers them (and when the program
// was built with them), else the X11 one through XWayland; on Windows user32.
struct ChosenDesktop {
    std::unique_ptr<Desktop> desktop; // nullptr when none could be opened
    std::string error;                // why not
    std::string notice;               // once on the status line at start-up, if any (short:
                                      // the line has room for two lines of the label)
    std::string noHotkey;             // why F6 cannot be had here, when the desktop has no way
};

// Reads the environment and sets the Qt platform to match: must run before the
// QApplication is created. The line about XWayland goes to err. x11Display is the X display
// the toolkit will open (nullptr: $DISPLAY).
ChosenDesktop openDesktop(std::FILE* err = stderr, const char* x11Display = nullptr);

} // namespace vantorello
