#include "app/platformstart.h"

#include <csignal>
#include <cstdlib>

#include "app/sessiontype.h"
#include "mainwindow/commandline.h"
#include "platform/x11/toolkitdisplay.h"
#include "platform/x11/x11desktop.h"
#ifdef VANTORELLO_WAYLAND
#include "platform/wayland/waylanddesktop.h"
#endif

namespace vantorello {

void attachConsole() {
    // A program started from a terminal writes to it already.
}

StartArguments startArguments(int argc, char** argv) {
    // The file system takes names as bytes, whatever the locale makes of them.
    return {programArguments(argc, argv), std::vector<std::string>(argv + 1, argv + argc)};
}

void surviveLostReader() {
    std::signal(SIGPIPE, SIG_IGN);
}

const char* windowDisplay(int argc, char** argv) {
    return toolkitDisplay(argc, argv);
}

ChosenDesktop openDesktop(std::FILE* err, const char* x11Display) {
    ChosenDesktop chosen;
    std::string why = "this build has no Wayland desktop";
#ifdef VANTORELLO_WAYLAND
    if (isWaylandSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"))) {
        auto wayland = std::make_unique<WaylandDesktop>();
        if (wayland->connect()) {
            prepareSession(err, true);
            chosen.notice = "Wayland hides the pointer: shown is the last one set";
            if (!wayland->hasCompositorControl())
                chosen.noHotkey = "this Wayland compositor lends no key to programs (sway "
                                  "does); start and stop with the button";
            chosen.desktop = std::move(wayland);
            return chosen;
        }
        why = wayland->error();
    }
#endif
    const SessionChoice session = prepareSession(err, false, why);
    if (session.warnX11)
        chosen.notice = "Wayland here: input reaches X11 applications only";
    // Without a display it says so plainly, where the toolkit would abort.
    auto x11 = std::make_unique<X11Desktop>(x11Display);
    if (!x11->ok()) {
        chosen.error = x11->error();
        return chosen;
    }
    chosen.desktop = std::move(x11);
    return chosen;
}

} // namespace vantorello
