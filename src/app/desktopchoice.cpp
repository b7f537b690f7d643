#include "app/desktopchoice.h"

#include <cstdlib>

#include "app/sessiontype.h"

#ifdef _WIN32
#include "platform/win32/win32desktop.h"
#else
#include "platform/x11/x11desktop.h"
#ifdef VANTORELLO_WAYLAND
#include "platform/wayland/waylanddesktop.h"
#endif
#endif

namespace vantorello {

ChosenDesktop opendesktop(std::FILE* err, const char* x11display) {
    ChosenDesktop chosen;
#ifdef _WIN32
    (void)err;
    (void)x11display;
    chosen.desktop = std::make_unique<Win32Desktop>();
#else
    std::string why = "this build has no Wayland desktop";
#ifdef VANTORELLO_WAYLAND
    if (iswaylandsession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"))) {
        auto wayland = std::make_unique<WaylandDesktop>();
        if (wayland->connect()) {
            preparesession(err, true);
            chosen.notice = "Wayland hides the pointer: shown is the last one set";
            if (!wayland->hascompositorcontrol())
                chosen.nohotkey = "this Wayland compositor lends no key to programs (sway "
                                  "does); start and stop with the button";
            chosen.desktop = std::move(wayland);
            return chosen;
        }
        why = wayland->error();
    }
#endif
    const SessionChoice session = preparesession(err, false, why);
    if (session.warnx11)
        chosen.notice = "Wayland here: input reaches X11 applications only";
    // Without a display it says so plainly, where the toolkit would abort.
    auto x11 = std::make_unique<X11Desktop>(x11display);
    if (!x11->ok()) {
        chosen.error = x11->error();
        return chosen;
    }
    chosen.desktop = std::move(x11);
#endif
    return chosen;
}

} // namespace vantorello
