// Which Qt platform to ask for. On a Wayland session whose compositor lets programs make a
// virtual pointer and keyboard, the window is native and input reaches every application;
// elsewhere the X11 desktop reaches X11 clients only, so the program runs through XWayland
// and tells the user what that means, and why.
#pragma once

#include <cstdio>
#include <string>

namespace vantorello {

struct SessionChoice {
    bool askXcb = false;     // set QT_QPA_PLATFORM=xcb
    bool askWayland = false; // set QT_QPA_PLATFORM=wayland;xcb
    bool warnX11 = false;    // say once that input reaches only X11 applications
};

// Whether the environment is that of a Wayland session (nullptr: an unset variable).
bool isWaylandSession(const char* waylandDisplay, const char* sessionType);

// The decision from the environment values and whether the compositor takes our input.
SessionChoice chooseSession(const char* waylandDisplay, const char* sessionType,
                            const char* qpaPlatform, bool waylandInput = false);

// Reads the environment, applies the choice and writes the line, with the reason why the
// compositor takes no input from us, to err. Must run before the QApplication is created,
// which reads QT_QPA_PLATFORM.
SessionChoice prepareSession(std::FILE* err = stderr, bool waylandInput = false,
                             const std::string& why = {});

// Whether the platform list (QT_QPA_PLATFORM: "wayland", "wayland;xcb", "xcb:option") names
// Wayland platforms only, so that Qt has nothing to fall back on without a compositor.
bool namesOnlyWayland(const char* qpaPlatform);

// Where a Wayland client looks for its compositor: WAYLAND_DISPLAY (default "wayland-0")
// in XDG_RUNTIME_DIR unless it is a path itself; empty when it cannot know.
std::string waylandSocketPath(const char* waylandDisplay, const char* runtimeDir);

// "WHY: input reaches only X11 applications (through XWayland)", for standard error (with
// the program's name in front) and the status line.
std::string x11OnlyNotice(const std::string& why);

} // namespace vantorello
