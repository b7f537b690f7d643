// Which Qt platform to ask for: the X11 desktop reaches X11 clients only, so on a Wayland
// session the program runs through XWayland and tells the user what that means.
#pragma once

#include <cstdio>

namespace vantorello {

struct SessionChoice {
    bool askxcb = false;  // set QT_QPA_PLATFORM=xcb
    bool warnx11 = false; // say once that input reaches only X11 applications
};

// The decision from the environment values; nullptr stands for an unset variable.
SessionChoice choosesession(const char* waylanddisplay, const char* sessiontype,
                            const char* qpaplatform);

// Reads the environment, applies the choice and writes the line to err. Must run before the
// QApplication is created, which reads QT_QPA_PLATFORM.
SessionChoice preparesession(std::FILE* err = stderr);

extern const char* const waylandnotice;

} // namespace vantorello
