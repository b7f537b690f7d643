// For the tests against the stand-in portal: the program's settings go to a folder of the
// test's own, and no compositor is looked for.
#pragma once

#include <cstdlib>

#include "support/actionsets.h"

namespace vantorello::desktoptest {

inline void useStandInSession(const testSupport::Scratch& scratch) {
    setenv("XDG_CONFIG_HOME", scratch.path("config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", scratch.path(".").c_str(), 1);
    setenv("WAYLAND_DISPLAY", "no-compositor", 1);
}

} // namespace vantorello::desktoptest
