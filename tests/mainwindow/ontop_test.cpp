// Stay on top under a real window manager: this program runs on an X server of its own
// (tools/with-xvfb.sh), starts openbox there and stops it by its process id.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include "platform/x11/x11desktop.h"
#include "windowfixture.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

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

namespace {

// The top-level window of the server (a window manager's frame) that holds this one.
Window toplevelof(Display* dpy, Window window) {
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

// The top-level window under a point of the screen, as the server stacks them.
Window toplevelat(Display* dpy, int x, int y) {
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, x, y);
    XSync(dpy, False);
    Window root = 0, child = 0;
    int rx, ry, wx, wy;
    unsigned int mask;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return child;
}

// The share of black pixels in what the screen shows of a window: a window drawn shows
// almost none.
double blackshare(Display* dpy, Window window) {
    XWindowAttributes a;
    XGetWindowAttributes(dpy, window, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image)
        return 1.0;
    long black = 0;
    for (int j = 0; j < a.height; ++j)
        for (int i = 0; i < a.width; ++i)
            black += (XGetPixel(image, i, j) & 0xFFFFFF) == 0;
    XDestroyImage(image);
    return static_cast<double>(black) / (static_cast<double>(a.width) * a.height);
}

QWidget* openwindowbesides(QWidget& main) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible() && w->isWindow() && !w->inherits("QMenu") &&
            !w->inherits("QToolTip") && w->windowType() != Qt::ToolTip)
            return w;
    return nullptr;
}

// Each dialog of the main window, opened while the window stays on top, and the button
// that closes it.
struct DialogCase {
    const char* what;
    const char* item;       // objectName of the menu item that opens it
    int fileitem;           // or the File item's index
    const char* answerfile; // a name for a file dialog answered before the box comes up
    const char* button;     // the caption of the button to click
};

TEST(StayOnTop, EveryDialogOpensAboveTheWindowAndTakesARealClick) {
    WindowManager wm;
    ASSERT_NE(wm.dpy, nullptr);
    ASSERT_GT(wm.pid, 0) << "openbox did not start";
    ASSERT_TRUE(waitfor([&] { return wmrunning(wm.dpy); }, 10000)) << "openbox is not managing";
    QTest::qWait(1000);
    ASSERT_EQ(DisplayWidth(wm.dpy, DefaultScreen(wm.dpy)), 1024);
    ASSERT_EQ(DisplayHeight(wm.dpy, DefaultScreen(wm.dpy)), 768);

    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.vtl"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.vtl"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QFile g(damaged);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("sep\r\n");
    }
    const std::string existingname = existing.toStdString();
    const std::string damagedname = damaged.toStdString();
    const DialogCase cases[] = {
        {"Help", "Help2", 0, nullptr, "OK"},
        {"About", "About", 0, nullptr, "OK"},
        {"the open dialog", nullptr, 1, nullptr, "Cancel"},
        {"the save dialog", nullptr, 2, nullptr, "Cancel"},
        {"the overwrite question", nullptr, 2, existingname.c_str(), "No"},
        {"the message of a damaged file", nullptr, 1, damagedname.c_str(), "OK"},
    };

    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    ActionTable table;
    testsupport::FixedRandom random;
    RunEngine engine(table, desktop, random);
    MainWindow form(
        table, engine, desktop, [] {}, QString());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(500);
    child<QAction>(form, "ontop")->trigger();
    ASSERT_TRUE(waitfor([&] { return above(form.winId()); })) << netwmstate(form.winId());

    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool checked = false;
        bool answered = false;
        int tries = 0;
        std::function<void()> check = [&] {
            QWidget* dialog = openwindowbesides(form);
            // Until the dialog is up (after a file dialog, the box that follows it).
            if ((!dialog || (answered && dialog->inherits("QFileDialog"))) && ++tries < 100) {
                QTimer::singleShot(50, [&] { check(); });
                return;
            }
            ASSERT_NE(dialog, nullptr);
            if (c.answerfile && !answered) {
                // The file dialog is only the way to the box under test.
                ASSERT_TRUE(dialog->inherits("QFileDialog"));
                answered = true;
                auto* files = static_cast<QFileDialog*>(dialog);
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(QString::fromStdString(c.answerfile));
                QTimer::singleShot(50, [&] { check(); });
                static_cast<QDialog*>(files)->accept();
                return;
            }
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QTest::qWait(300); // let openbox frame and stack it
            const Window window = dialog->winId();
            Window transientfor = 0;
            EXPECT_TRUE(XGetTransientForHint(wm.dpy, window, &transientfor));
            EXPECT_EQ(transientfor, form.winId());
            // Drawn as it appears, not left black until something moves it.
            EXPECT_LT(blackshare(wm.dpy, window), 0.2);
            QAbstractButton* button = nullptr;
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text().remove(u'&') == QString::fromLatin1(c.button))
                    button = b;
            if (!button)
                for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                    ADD_FAILURE() << dialog->metaObject()->className() << " has "
                                  << b->text().toStdString() << (b->isVisible() ? "" : " (hidden)");
            ASSERT_NE(button, nullptr) << c.button;
            const QPoint at = button->mapToGlobal(button->rect().center());
            // Nothing of the window on top covers the button.
            EXPECT_EQ(toplevelat(wm.dpy, at.x(), at.y()), toplevelof(wm.dpy, window))
                << c.button << " at " << at.x() << ", " << at.y();
            XTestFakeMotionEvent(wm.dpy, -1, at.x(), at.y(), CurrentTime);
            XTestFakeButtonEvent(wm.dpy, 1, True, CurrentTime);
            XTestFakeButtonEvent(wm.dpy, 1, False, CurrentTime);
            XFlush(wm.dpy);
            QPointer<QWidget> guard(dialog);
            EXPECT_TRUE(waitfor([&] { return !guard || !guard->isVisible(); }))
                << c.button << " took no click";
            checked = true;
        };
        QTimer::singleShot(300, [&] { check(); });
        if (c.item)
            child<QAction>(form, c.item)->trigger();
        else
            fileitem(form, c.fileitem)->trigger();
        EXPECT_TRUE(checked);
        // Whatever failed, no dialog stays behind for the next case.
        while (QWidget* left = openwindowbesides(form))
            left->close();
    }
}

} // namespace
