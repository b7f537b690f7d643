/*
 * Picks the display name out of the arguments, ignoring a "-display" that ends them without a
 * name.
 */
#include "toolkitdisplay.h"

#include <cstring>

namespace vantorello {

const char* toolkitDisplay(int argc, char** argv) {
    const char* name = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0)
            name = argv[++i];
    return name;
}

} // namespace vantorello
