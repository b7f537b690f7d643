#include "app/sessiontype.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vantorello {

namespace {

bool isset(const char* value) {
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::string x11OnlyNotice(const std::string& why) {
    return (why.empty() ? std::string("on this Wayland session") : why) +
           ": input reaches only X11 applications (through XWayland)";
}

bool namesOnlyWayland(const char* qpaPlatform) {
    if (!isset(qpaPlatform))
        return false;
    const std::string list = qpaPlatform;
    std::size_t at = 0;
    bool any = false;
    while (at <= list.size()) {
        const std::size_t end = std::min(list.find(';', at), list.size());
        const std::string entry = list.substr(at, end - at);
        const std::string name = entry.substr(0, entry.find(':'));
        if (!name.empty()) {
            if (name.rfind("wayland", 0) != 0)
                return false;
            any = true;
        }
        at = end + 1;
    }
    return any;
}

std::string waylandSocketPath(const char* waylandDisplay, const char* runtimeDir) {
    const std::string name = isset(waylandDisplay) ? waylandDisplay : "wayland-0";
    if (name.front() == '/')
        return name;
    if (!isset(runtimeDir))
        return {};
    return std::string(runtimeDir) + "/" + name;
}

bool isWaylandSession(const char* waylandDisplay, const char* sessionType) {
    return isset(waylandDisplay) ||
           (sessionType != nullptr && std::strcmp(sessionType, "wayland") == 0);
}

SessionChoice chooseSession(const char* waylandDisplay, const char* sessionType,
                            const char* qpaPlatform, bool waylandInput) {
    SessionChoice choice;
    if (!isWaylandSession(waylandDisplay, sessionType))
        return choice;
    // A platform the user named is theirs to pick, even one where our input goes nowhere.
    if (waylandInput) {
        choice.askWayland = !isset(qpaPlatform);
        return choice;
    }
    choice.warnX11 = true;
    choice.askXcb = !isset(qpaPlatform);
    return choice;
}

SessionChoice prepareSession(std::FILE* err, bool waylandInput, const std::string& why) {
    const SessionChoice choice =
        chooseSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"),
                      std::getenv("QT_QPA_PLATFORM"), waylandInput);
    if (choice.askXcb)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (choice.askWayland)
        setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
    if (choice.warnX11) {
        std::fprintf(err, "vantorello: %s\n", x11OnlyNotice(why).c_str());
        std::fflush(err);
    }
    return choice;
}

} // namespace vantorello
