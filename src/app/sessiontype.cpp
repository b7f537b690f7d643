#include "app/sessiontype.h"

#include <cstdlib>
#include <cstring>

namespace vantorello {

const char* const waylandnotice =
    "vantorello: on this Wayland session synthetic input reaches only X11 applications\n";

namespace {

bool isset(const char* value) {
    return value != nullptr && value[0] != '\0';
}

} // namespace

SessionChoice choosesession(const char* waylanddisplay, const char* sessiontype,
                            const char* qpaplatform) {
    SessionChoice choice;
    const bool wayland = isset(waylanddisplay) ||
                         (sessiontype != nullptr && std::strcmp(sessiontype, "wayland") == 0);
    if (!wayland)
        return choice;
    choice.warnx11 = true;
    // A platform the user named is theirs to pick, even one where our input goes nowhere.
    choice.askxcb = !isset(qpaplatform);
    return choice;
}

SessionChoice preparesession(std::FILE* err) {
#ifdef _WIN32
    (void)err;
    return {};
#else
    const SessionChoice choice =
        choosesession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"),
                      std::getenv("QT_QPA_PLATFORM"));
    if (choice.askxcb)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (choice.warnx11) {
        std::fputs(waylandnotice, err);
        std::fflush(err);
    }
    return choice;
#endif
}

} // namespace vantorello
