// "--program PATH", wherever it stands among a benchmark's arguments: the program to measure
// in place of the one built beside the benchmark.
#pragma once

#include <string>
#include <vector>

namespace vantorello::bench {

// Takes the option out of args; PATH replaces program.
inline void takeProgramOption(std::vector<std::string>& args, std::string& program) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--program") {
            program = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i) + 2);
            return;
        }
}

} // namespace vantorello::bench
