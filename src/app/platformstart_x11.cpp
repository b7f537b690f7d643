#include "app/platformstart.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/sessiontype.h"
#include "mainwindow/commandline.h"
#include "platform/x11/toolkitdisplay.h"
#include "platform/x11/x11desktop.h"
#ifdef VANTORELLO_WAYLAND
#include "platform/wayland/waylanddesktop.h"
#endif
#ifdef VANTORELLO_DESKTOP_BUS
#include <sys/stat.h>

#include <QDBusConnection>

#include "platform/kde/kdedesktop.h"
#include "platform/portal/portaldesktop.h"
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

namespace {

// Whether a compositor listens where a Wayland client would look for it.
bool compositorAnswers(const std::string& path) {
    // A socket handed over by the compositor itself is there by definition.
    if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed && *handed)
        return true;
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// Qt ends the program with an abort when the only platform asked for cannot start; where
// that is Wayland without a compositor, the reason in words instead.
std::string unreachableWayland() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!namesOnlyWayland(platform))
        return {};
    const std::string path =
        waylandSocketPath(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
    if (compositorAnswers(path))
        return {};
    return std::string("QT_QPA_PLATFORM is \"") + platform +
           "\", but no Wayland compositor answers" +
           (path.empty() ? std::string(" (XDG_RUNTIME_DIR is not set)") : " at \"" + path + "\"") +
           "; start the program in a Wayland session, or set QT_QPA_PLATFORM=xcb";
}

} // namespace

const char* windowDisplay(int argc, char** argv) {
    return toolkitDisplay(argc, argv);
}

namespace {

bool isSet(const char* value) {
    return value && *value;
}

[[maybe_unused]] void sayRoute(std::FILE* err, const char* route) {
    std::fprintf(err, "vantorello: input through %s\n", route);
    std::fflush(err);
}

#ifdef VANTORELLO_DESKTOP_BUS
// Only a session bus that is there is asked: without one, the bus library would try to
// start one of its own.
bool hasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && address[0] != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    return runtime && runtime[0] != '\0' &&
           stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}
#endif

#ifdef VANTORELLO_WAYLAND
// The wlroots protocols or KWin's fake input; nullptr, with why, when the compositor offers
// neither (reached tells whether there was a compositor at all).
std::unique_ptr<Desktop> openWaylandInput(std::FILE* err, ChosenDesktop& chosen, std::string& why,
                                          bool& reached) {
    auto wayland = std::make_unique<WaylandDesktop>();
    if (!wayland->connect()) {
        why = wayland->error();
        reached = wayland->reachedCompositor();
        return nullptr;
    }
    reached = true;
    if (wayland->usesFakeInput()) {
        sayRoute(err, "KWin's fake input");
#ifdef VANTORELLO_DESKTOP_BUS
        // KDE Plasma: F6 and stay on top through its own services on the bus.
        auto kde = std::make_unique<KdeDesktop>(QDBusConnection::sessionBus());
        if (kde->connect())
            return kde;
#endif
    } else {
        sayRoute(err, "the compositor's virtual pointer and keyboard");
    }
    if (!wayland->hasCompositorControl())
        chosen.noHotkey = "this Wayland compositor lends no key to programs (sway does); start "
                          "and stop with the button";
    return wayland;
}
#endif

} // namespace

// In this order: the wlroots protocols, KWin's fake input, the desktop portal, and X11
// through XWayland only where a Wayland desktop offers none of them.
ChosenDesktop openDesktop(std::FILE* err, const char* x11Display) {
    ChosenDesktop chosen;
    // Started outside any desktop session (a console, an SSH login): said in plain words.
    if (!isSet(x11Display) && !isSet(std::getenv("DISPLAY")) &&
        !isSet(std::getenv("WAYLAND_DISPLAY"))) {
        chosen.error = "no desktop to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                       "unset); start it from a desktop session";
        return chosen;
    }
    std::string why = "this build has no Wayland desktop";
#ifdef VANTORELLO_WAYLAND
    if (isWaylandSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"))) {
        bool reached = false;
        if (auto desktop = openWaylandInput(err, chosen, why, reached)) {
            prepareSession(err, true);
            chosen.notice = "Wayland hides the pointer: shown is the last one set";
            chosen.desktop = std::move(desktop);
            return chosen;
        }
#ifdef VANTORELLO_DESKTOP_BUS
        // The portal speaks for a compositor that is there but lends programs no device.
        if (reached && hasSessionBus()) {
            auto portal = std::make_unique<PortalDesktop>(QDBusConnection::sessionBus());
            if (portal->available()) {
                prepareSession(err, true);
                sayRoute(err, "the desktop portal; the desktop asks once, at the first run");
                chosen.notice = "The first run asks the desktop to allow remote control";
                if (portal->asksForKeyAtFirstRun())
                    chosen.noHotkey = "the desktop is asked for the start/stop key at the first "
                                      "run; until it gives one, start and stop with the button";
                else if (!portal->hasHotkeyService())
                    chosen.noHotkey = "this desktop lends no key to programs; start and stop a "
                                      "run with the button";
                chosen.desktop = std::move(portal);
                return chosen;
            }
        }
#endif
    }
#endif
    if (const std::string unreachable = unreachableWayland(); !unreachable.empty()) {
        chosen.error = unreachable;
        return chosen;
    }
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
