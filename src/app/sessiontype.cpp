#include "app/sessiontype.h"

#include <cstdlib>
#include <cstring>

namespace vantorello {

namespace {

bool isset(const char* value) {
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::string x11onlynotice(const std::string& why) {
    return (why.empty() ? std::string("on this Wayland session") : why) +
           ": input reaches only X11 applications (through XWayland)";
}

bool iswaylandsession(const char* waylanddisplay, const char* sessiontype) {
    return isset(waylanddisplay) ||
           (sessiontype != nullptr && std::strcmp(sessiontype, "wayland") == 0);
}

SessionChoice choosesession(const char* waylanddisplay, const char* sessiontype,
                            const char* qpaplatform, bool waylandinput) {
    SessionChoice choice;
    if (!iswaylandsession(waylanddisplay, sessiontype))
        return choice;
    // A platform the user named is theirs to pick, even one where our input goes nowhere.
    if (waylandinput) {
        choice.askwayland = !isset(qpaplatform);
        return choice;
    }
    choice.warnx11 = true;
    choice.askxcb = !isset(qpaplatform);
    return choice;
}

SessionChoice preparesession(std::FILE* err, bool waylandinput, const std::string& why) {
    const SessionChoice choice =
        choosesession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"),
                      std::getenv("QT_QPA_PLATFORM"), waylandinput);
    if (choice.askxcb)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (choice.askwayland)
        setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
    if (choice.warnx11) {
        std::fprintf(err, "vantorello: %s\n", x11onlynotice(why).c_str());
        std::fflush(err);
    }
    return choice;
}

} // namespace vantorello
