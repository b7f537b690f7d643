// The program these tests start, this build's own, and how to read its --verbose lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "support/program.h"

namespace vantorello::testSupport {

inline std::string programPath() {
    return VANTORELLO_PROGRAM;
}

// The program started with these arguments, without DISPLAY when noDisplay is set.
inline Program startProgram(const std::vector<std::string>& arguments, bool noDisplay = false) {
    return Program(programPath(), arguments, noDisplay);
}

// The status text of a --verbose line ("  1.000 s  Automation started") and its seconds.
inline bool splitVerbose(const std::string& line, double& seconds, std::string& text) {
    int used = 0;
    if (std::sscanf(line.c_str(), "%lf s  %n", &seconds, &used) != 1 || used == 0)
        return false;
    text = line.substr(static_cast<std::size_t>(used));
    return true;
}

} // namespace vantorello::testSupport
