// Names as the system gives them: a file name that is not UTF-8 on the command line, and
// the display named with -display, which the desktop's own connection must open too.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "actionfile/actionfile.h"
#include "backandforth.h"
#include "spawned.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/xwindow.h"
#include <X11/extensions/XTest.h>

extern char** environ;

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// A second X server of the test's own, on a display it picks itself, stopped by its
// process id.
class SecondServer {
  public:
    SecondServer() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string args[] = {"Xvfb", "-displayfd", "3", "-noreset",  "-nolisten",
                              "tcp",  "-screen",    "0", "800x600x24"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // Xvfb writes its display's number and a line end, and keeps the pipe open.
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
            number += readFor(fds[0], 50);
        ::close(fds[0]);
        if (!number.empty() && number[0] >= '0' && number[0] <= '9') {
            char name[32];
            std::snprintf(name, sizeof name, ":%d", std::atoi(number.c_str()));
            m_name = name;
        }
        if (!m_name.empty())
            m_dpy = XOpenDisplay(m_name.c_str());
    }
    ~SecondServer() {
        if (m_dpy)
            XCloseDisplay(m_dpy);
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& name() const { return m_name; }
    Display* display() const { return m_dpy; }

  private:
    pid_t m_pid = -1;
    std::string m_name;
    Display* m_dpy = nullptr;
};

// What a test that waited in vain for the program's window can say: whether the program
// still runs, and the named top-level windows the display holds.
std::string whatTheDisplayHolds(Display* dpy, pid_t program) {
    std::string said = ::kill(program, 0) == 0 ? "the program runs;" : "the program has ended;";
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(dpy, children[i], &name) && name) {
                said += std::string(" \"") + name + "\"";
                XFree(name);
            }
        }
        if (children)
            XFree(children);
    }
    return said + " on the display";
}

} // namespace

TEST(ProgramNames, AFileNameThatIsNotUtf8Loads) {
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    Display* dpy = x.dpy;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string names[] = {"caf\xe9.vtl", "\xff\xfe.vtl", "na\xefve \xe9t\xe9.vtl"};
    for (const std::string& base : names) {
        SCOPED_TRACE(base);
        const std::string name = backAndForth(folder + "/" + base);
        park(dpy);
        Spawned p({{"--autostart", name}, inherit, inherit, inherit, {}});
        ASSERT_GT(p.pid(), 0);
        EXPECT_GE(switches(dpy, runDeadlineMs, 2), 2) << "the file was not loaded and run";
        EXPECT_EQ(waitWindow(dpy, p.pid(), "Text Editor", 10).id, 0u) << "a failure was shown";
        ::kill(p.pid(), SIGTERM);
        EXPECT_NE(p.wait(5000), -1);
    }
}

TEST(ProgramNames, ThePointerAndF6AreOnTheDisplayTheWindowIsOn) {
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    Display* own = x.dpy;
    SecondServer other;
    ASSERT_NE(other.display(), nullptr) << "no second X server";
    QTemporaryDir dir;
    const std::string file = backAndForth(dir.filePath(QStringLiteral("tick.vtl")).toStdString());
    park(own);
    park(other.display());
    // The servers' atoms numbered apart, as other clients leave them: each window is looked
    // up by its own server's numbers.
    const Window mine = openReceiverWindow(own, 0, 0, 10, 10, NoEventMask);
    windowsOf(own, 0);
    XDestroyWindow(own, mine);
    XInternAtom(other.display(), "VANTORELLO_TEST_APART", False);
    Spawned p({{"-display", other.name(), "--autostart", file}, inherit, inherit, inherit, {}});
    ASSERT_GT(p.pid(), 0);
    ASSERT_NE(waitWindow(other.display(), p.pid(), "Vantorello").id, 0u)
        << whatTheDisplayHolds(other.display(), p.pid());
    EXPECT_GE(switches(other.display(), runDeadlineMs, 2), 2)
        << "the run did not move the window's pointer";
    EXPECT_EQ(pointer(own), (Place{5, 5})) << "the run moved $DISPLAY's pointer";

    // F6 on the window's display stops the run.
    key(other.display(), "F6", true);
    key(other.display(), "F6", false);
    EXPECT_TRUE(heldStill(other.display(), 2200, runDeadlineMs))
        << "F6 on the window's display did nothing";
    ::kill(p.pid(), SIGTERM);
    EXPECT_NE(p.wait(5000), -1);
}
