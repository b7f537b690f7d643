// Stay on top under a real window manager: this program runs on an X server of its own
// (tools/with-xvfb.sh), starts openbox there and stops it by its process id.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>

#include "platform/x11/x11desktop.h"
#include "windowfixture.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

using namespace vantorello;
using namespace vantorello::testsupport;

namespace {

// What xprop reports for the window's _NET_WM_STATE.
std::string netwmstate(WId window) {
    const std::string command = "xprop -id " + std::to_string(window) + " _NET_WM_STATE";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

bool above(WId window) {
    return netwmstate(window).find("_NET_WM_STATE_ABOVE") != std::string::npos;
}

// The window's place and size on the root window, as the server has them.
QRect servergeometry(Display* dpy, WId window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(dpy, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

bool wmrunning(Display* dpy) {
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        count == 1;
    if (data)
        XFree(data);
    return found;
}

struct WindowManager {
    pid_t pid = 0;
    Display* dpy = XOpenDisplay(nullptr);

    WindowManager() {
        char name[] = "openbox";
        char* argv[] = {name, nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, name, &quiet, nullptr, argv, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~WindowManager() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (dpy)
            XCloseDisplay(dpy);
    }
};

TEST(StayOnTop, TheWindowManagerKeepsTheWindowAboveAndLetsItGoAgain) {
    WindowManager wm;
    ASSERT_NE(wm.dpy, nullptr);
    ASSERT_GT(wm.pid, 0) << "openbox did not start";
    ASSERT_TRUE(waitfor([&] { return wmrunning(wm.dpy); }, 10000)) << "openbox is not managing";
    // openbox announces itself before it manages new windows; a window mapped in between
    // is never shown.
    QTest::qWait(1000);

    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    ActionTable table;
    testsupport::FixedRandom random;
    RunEngine engine(table, desktop, random);
    MainWindow form(
        table, engine, desktop, [] {}, QString());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const WId window = form.winId();
    // Let the window manager frame and place the window before taking its place.
    QTest::qWait(500);
    const QRect before = servergeometry(wm.dpy, window);
    EXPECT_FALSE(above(window));

    auto* ontop = child<QAction>(form, "ontop");
    auto* notontop = child<QAction>(form, "notontop");
    ontop->trigger();
    EXPECT_TRUE(waitfor([&] { return above(window); })) << netwmstate(window);
    QTest::qWait(200);
    EXPECT_EQ(servergeometry(wm.dpy, window), before);
    EXPECT_FALSE(ontop->isEnabled());
    EXPECT_TRUE(notontop->isEnabled());

    notontop->trigger();
    EXPECT_TRUE(waitfor([&] { return !above(window); })) << netwmstate(window);
    QTest::qWait(200);
    EXPECT_EQ(servergeometry(wm.dpy, window), before);
    EXPECT_TRUE(ontop->isEnabled());
    EXPECT_FALSE(notontop->isEnabled());
}

} // namespace
