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
#include "support/xwindow.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// How long a loaded machine may take for openbox, the X server and a sanitized build to
// get a window where it belongs; every wait on them ends by then, with a failure.
constexpr int patience = 15000;

// The names in the window's _NET_WM_STATE, as another client reads them.
std::string netWmState(Display* dpy, WId window) {
    const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    std::string names;
    if (XGetWindowProperty(dpy, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (char* name = XGetAtomName(dpy, atoms[i])) {
                names += std::string(names.empty() ? "" : " ") + name;
                XFree(name);
            }
    }
    if (data)
        XFree(data);
    return "_NET_WM_STATE: " + (names.empty() ? std::string("(none)") : names);
}

bool above(Display* dpy, WId window) {
    return netWmState(dpy, window).find("_NET_WM_STATE_ABOVE") != std::string::npos;
}

// The window's place and size on the root window, as the server has them.
QRect serverGeometry(Display* dpy, WId window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(dpy, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

bool wmRunning(Display* dpy) {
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

// The top-level window of the server (a window manager's frame) that holds this one.
Window topLevelOf(Display* dpy, Window window) {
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

bool framed(Display* dpy, Window window) {
    const Window top = topLevelOf(dpy, window);
    return top != 0 && top != window;
}

// True once the window is in a frame and has kept its place and size over a few looks:
// the window manager has placed it and nothing moves it any more.
struct Settled {
    Display* dpy;
    Window window;
    QRect last;
    QElapsedTimer still;
    bool operator()() {
        if (!framed(dpy, window))
            return false;
        const QRect now = serverGeometry(dpy, window);
        if (now != last || !still.isValid()) {
            last = now;
            still.start();
            return false;
        }
        return still.elapsed() >= 300;
    }
};

// openbox on the test's X server, stopped by its process id whatever the test's outcome.
struct WindowManager {
    pid_t pid = 0;
    Display* dpy = XOpenDisplay(nullptr);

    WindowManager() {
        char name[] = "openbox";
        char* argv[] = {name, nullptr};
        // Its notes about menus say nothing about the test, and it must not hold the test
        // runner's output open.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, name, &quiet, nullptr, argv, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~WindowManager() {
        if (pid > 0)
            stop();
        if (dpy)
            XCloseDisplay(dpy);
    }

    void stop() {
        kill(pid, SIGTERM);
        QElapsedTimer clock;
        clock.start();
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            if (clock.elapsed() > 10000) {
                ADD_FAILURE() << "openbox did not end on SIGTERM; killed";
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                break;
            }
            usleep(10000);
        }
        pid = 0;
    }

    // openbox announces itself before it manages new windows, and a window mapped in
    // between is never shown: ready once it has framed a window of ours, mapped afresh
    // until one is.
    ::testing::AssertionResult ready() {
        if (!dpy)
            return ::testing::AssertionFailure() << "no X display";
        if (pid <= 0)
            return ::testing::AssertionFailure() << "openbox did not start";
        if (!waitFor([&] { return wmRunning(dpy); }, patience))
            return ::testing::AssertionFailure()
                   << "openbox did not announce itself in " << patience << " ms";
        QElapsedTimer clock;
        clock.start();
        bool managing = false;
        while (!managing && clock.elapsed() < patience) {
            const Window probe =
                XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 40, 40, 0, 0, 0);
            XMapWindow(dpy, probe);
            XSync(dpy, False);
            managing = waitFor([&] { return framed(dpy, probe); }, 500);
            XDestroyWindow(dpy, probe);
            XSync(dpy, False);
        }
        if (!managing)
            return ::testing::AssertionFailure()
                   << "openbox did not frame a new window in " << patience << " ms";
        return ::testing::AssertionSuccess();
    }
};

TEST(StayOnTop, TheWindowManagerKeepsTheWindowAboveAndLetsItGoAgain) {
    WindowManager wm;
    ASSERT_TRUE(wm.ready());

    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    ActionTable table;
    testSupport::FixedRandom random;
    RunEngine engine(table, desktop, random);
    MainWindow mainWindow(
        table, engine, desktop, [] {}, QString());
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow, patience));
    const WId window = mainWindow.winId();
    Settled settled{wm.dpy, window, {}, {}};
    ASSERT_TRUE(waitFor([&] { return settled(); }, patience))
        << "openbox did not frame and place the window";
    const QRect before = settled.last;
    EXPECT_FALSE(above(wm.dpy, window));

    auto* onTop = child<QAction>(mainWindow, "onTopItem");
    auto* notOnTop = child<QAction>(mainWindow, "notOnTopItem");
    onTop->trigger();
    EXPECT_TRUE(waitFor([&] { return above(wm.dpy, window); }, patience))
        << netWmState(wm.dpy, window);
    settled = {wm.dpy, window, {}, {}};
    EXPECT_TRUE(waitFor([&] { return settled(); }, patience)) << "the window kept moving";
    EXPECT_EQ(settled.last, before);
    EXPECT_FALSE(onTop->isEnabled());
    EXPECT_TRUE(notOnTop->isEnabled());

    notOnTop->trigger();
    EXPECT_TRUE(waitFor([&] { return !above(wm.dpy, window); }, patience))
        << netWmState(wm.dpy, window);
    settled = {wm.dpy, window, {}, {}};
    EXPECT_TRUE(waitFor([&] { return settled(); }, patience)) << "the window kept moving";
    EXPECT_EQ(settled.last, before);
    EXPECT_TRUE(onTop->isEnabled());
    EXPECT_FALSE(notOnTop->isEnabled());
}

// The top-level window under a point of the screen, as the server stacks them.
Window topLevelAt(Display* dpy, int x, int y) {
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
double blackShare(Display* dpy, Window window) {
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

QWidget* openWindowBesides(QWidget& main) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible() && w->isWindow() && !w->inherits("QMenu") &&
            !w->inherits("QToolTip") && w->windowType() != Qt::ToolTip)
            return w;
    return nullptr;
}

// Ends whatever dialog is still open, so that a failed case never leaves the test in a modal
// loop of the window's.
void closeDialogs(QWidget& main) {
    for (int i = 0; i < 10; ++i) {
        QWidget* left = openWindowBesides(main);
        if (!left)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(left))
            dialog->reject();
        else
            left->close();
    }
    ADD_FAILURE() << "a dialog would not close";
}

// Each dialog of the main window, opened while the window stays on top, and the button
// that closes it.
struct DialogCase {
    const char* what;
    const char* item;       // objectName of the menu item that opens it
    const char* answerFile; // a name for a file dialog answered before the box comes up
    const char* button;     // the caption of the button to click
};

// The dialog as a user meets it: a child of the window on top, drawn, above everything, and
// closed by a real click on its button.
// Sets done once it has come to the end.
void clickThrough(WindowManager& wm, MainWindow& mainWindow, QWidget* dialog, const DialogCase& c,
                  bool& done) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, patience));
    const Window window = dialog->winId();
    Settled settled{wm.dpy, window, {}, {}};
    // Where openbox put it, and Qt knows it, before a point on it is taken.
    ASSERT_TRUE(waitFor(
        [&] { return settled() && dialog->mapToGlobal(QPoint(0, 0)) == settled.last.topLeft(); },
        patience))
        << "openbox did not frame and place it";
    Window transientFor = 0;
    EXPECT_TRUE(XGetTransientForHint(wm.dpy, window, &transientFor));
    EXPECT_EQ(transientFor, mainWindow.winId());
    // Drawn as it appears, not left black until something moves it.
    EXPECT_TRUE(waitFor([&] { return blackShare(wm.dpy, window) < 0.2; }, patience))
        << "black share " << blackShare(wm.dpy, window);
    QAbstractButton* button = nullptr;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().remove(u'&') == QString::fromLatin1(c.button))
            button = b;
    if (!button)
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            ADD_FAILURE() << dialog->metaObject()->className() << " has " << b->text().toStdString()
                          << (b->isVisible() ? "" : " (hidden)");
    ASSERT_NE(button, nullptr) << c.button;
    const QPoint at = button->mapToGlobal(button->rect().center());
    // Nothing of the window on top covers the button, once openbox has stacked the dialog.
    ASSERT_TRUE(waitFor(
        [&] { return topLevelAt(wm.dpy, at.x(), at.y()) == topLevelOf(wm.dpy, window); }, patience))
        << c.button << " at " << at.x() << ", " << at.y() << " is covered by window "
        << topLevelAt(wm.dpy, at.x(), at.y()) << ", not the dialog's "
        << topLevelOf(wm.dpy, window);
    testSupport::click(wm.dpy, at.x(), at.y());
    QPointer<QWidget> guard(dialog);
    EXPECT_TRUE(waitFor([&] { return !guard || !guard->isVisible(); }, patience))
        << c.button << " took no click";
    done = true;
}

TEST(StayOnTop, EveryDialogOpensAboveTheWindowAndTakesARealClick) {
    WindowManager wm;
    ASSERT_TRUE(wm.ready());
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
    const std::string existingName = existing.toStdString();
    const std::string damagedName = damaged.toStdString();
    const DialogCase cases[] = {
        {"Help", "helpItem", nullptr, "OK"},
        {"About", "aboutItem", nullptr, "OK"},
        {"the open dialog", "loadItem", nullptr, "Cancel"},
        {"the save dialog", "saveItem", nullptr, "Cancel"},
        {"the overwrite question", "saveItem", existingName.c_str(), "No"},
        {"the message of a damaged file", "loadItem", damagedName.c_str(), "OK"},
    };

    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    ActionTable table;
    testSupport::FixedRandom random;
    RunEngine engine(table, desktop, random);
    MainWindow mainWindow(
        table, engine, desktop, [] {}, QString());
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow, patience));
    Settled settled{wm.dpy, mainWindow.winId(), {}, {}};
    ASSERT_TRUE(waitFor([&] { return settled(); }, patience))
        << "openbox did not frame and place the window";
    child<QAction>(mainWindow, "onTopItem")->trigger();
    ASSERT_TRUE(waitFor([&] { return above(wm.dpy, mainWindow.winId()); }, patience))
        << netWmState(wm.dpy, mainWindow.winId());

    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool checked = false;
        bool answered = false;
        // Once the case has come to an end, good or bad, anything still open is closed. The
        // timers of the case go with the sweeper.
        bool over = false;
        QTimer sweeper;
        sweeper.setInterval(100);
        QObject::connect(&sweeper, &QTimer::timeout, [&] {
            if (over)
                closeDialogs(mainWindow);
        });
        sweeper.start();
        QElapsedTimer clock;
        clock.start();
        std::function<void()> check = [&] {
            QWidget* dialog = openWindowBesides(mainWindow);
            // Until the dialog is up (after a file dialog, the box that follows it).
            if (!dialog || (answered && dialog->inherits("QFileDialog"))) {
                if (clock.elapsed() < patience) {
                    QTimer::singleShot(50, &sweeper, [&] { check(); });
                    return;
                }
                ADD_FAILURE() << "no dialog came up in " << patience << " ms";
                over = true;
                return;
            }
            if (c.answerFile && !answered) {
                // The file dialog is only the way to the box under test.
                auto* files = qobject_cast<QFileDialog*>(dialog);
                auto* name =
                    files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!name) {
                    ADD_FAILURE() << dialog->metaObject()->className()
                                  << " came up instead of a file dialog with a name field";
                    over = true;
                    return;
                }
                answered = true;
                name->setText(QString::fromStdString(c.answerFile));
                clock.restart();
                QTimer::singleShot(50, &sweeper, [&] { check(); });
                static_cast<QDialog*>(files)->accept();
                return;
            }
            clickThrough(wm, mainWindow, dialog, c, checked);
            over = true;
        };
        QTimer::singleShot(300, &sweeper, [&] { check(); });
        child<QAction>(mainWindow, c.item)->trigger();
        EXPECT_TRUE(checked);
        over = true;
        closeDialogs(mainWindow);
    }
}

} // namespace
