#include "app/platformstart.h"

#include <csignal>

#include "mainwindow/commandline.h"
#include "platform/x11/toolkitdisplay.h"

namespace vantorello {

void attachconsole() {
    // A program started from a terminal writes to it already.
}

StartArguments startarguments(int argc, char** argv) {
    // The file system takes names as bytes, whatever the locale makes of them.
    return {programarguments(argc, argv), std::vector<std::string>(argv + 1, argv + argc)};
}

void survivelostreader() {
    std::signal(SIGPIPE, SIG_IGN);
}

const char* windowdisplay(int argc, char** argv) {
    return toolkitdisplay(argc, argv);
}

} // namespace vantorello
