#include "app/platformstart.h"

#include "platform/win32/processstart.h"
#include "platform/win32/win32desktop.h"

namespace vantorello {

void attachConsole() {
    useParentConsole();
}

StartArguments startArguments(int, char**) {
    // The narrow argv has lost what the ANSI code page cannot hold; names are UTF-8.
    StartArguments arguments;
    arguments.bytes = commandLineArguments();
    for (const std::string& a : arguments.bytes)
        arguments.text.append(QString::fromStdString(a));
    return arguments;
}

void surviveLostReader() {
    // Windows has no SIGPIPE: a write to a closed pipe fails and the run goes on.
}

const char* windowDisplay(int, char**) {
    return nullptr;
}

ChosenDesktop openDesktop(std::FILE*, const char*) {
    ChosenDesktop chosen;
    chosen.desktop = std::make_unique<Win32Desktop>();
    return chosen;
}

} // namespace vantorello
