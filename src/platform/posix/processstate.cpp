#include "processstate.h"

#include <fstream>
#include <iterator>
#include <string>

namespace vantorello {

bool processStopped(pid_t pid) {
    if (pid <= 0)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string line{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    // "PID (NAME) STATE ...": the name may hold blanks and parentheses of its own.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size())
        return false;
    const char state = line[nameEnd + 2];
    return state == 'T' || state == 't';
}

} // namespace vantorello
