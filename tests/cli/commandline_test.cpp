// The command line through the real program: what it prints and how it ends, what a
// --verbose run writes and when, and which arguments open the window without a word.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/actionsets.h"
#include "theprogram.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/xwindow.h"
#include <X11/extensions/XTest.h>

using namespace vantorello::testSupport;

namespace {

std::string joined(const std::vector<std::string>& arguments, char between) {
    std::string out;
    for (const auto& a : arguments)
        out += (out.empty() ? "" : std::string(1, between)) + a;
    return out;
}

TEST(ProgramCommandLine, HelpVersionAndUnknownOptionsNeedNoDisplay) {
    const struct {
        std::vector<std::string> arguments;
        int exit;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: vantorello [--autostart] [--verbose] [--step MS]", ""},
        {{"--verbose", "--help", "x.vtl"}, 0, "Usage: vantorello", ""},
        {{"--version"}, 0, "vantorello " VANTORELLO_VERSION "\n", ""},
        {{"--frobnicate"}, 2, "", "vantorello: unknown option --frobnicate"},
        {{"--help", "--autostart=yes"}, 2, "", "Usage: vantorello"},
    };
    for (const auto& c : cases) {
        Program p = startProgram(c.arguments, true);
        const std::string what = joined(c.arguments, ' ');
        ASSERT_EQ(p.waitExit(), c.exit) << what;
        std::string out;
        for (const auto& l : p.lines())
            out += l.text + "\n";
        if (*c.out)
            EXPECT_NE(out.find(c.out), std::string::npos) << what << ": " << out;
        else
            EXPECT_EQ(out, "") << what;
        if (*c.err) {
            EXPECT_NE(p.errors().find(c.err), std::string::npos) << what << ": " << p.errors();
            EXPECT_NE(p.errors().find("Usage: vantorello"), std::string::npos) << what;
        }
    }
}

TEST(ProgramCommandLine, WithoutADisplayItSaysSoAndEnds) {
    Program p = startProgram({"--verbose"}, true);
    EXPECT_EQ(p.waitExit(), 1);
    EXPECT_EQ(p.errors(), "vantorello: no desktop to open the window on (DISPLAY and "
                          "WAYLAND_DISPLAY are unset); start it from a desktop session\n");
}

TEST(ProgramCommandLine, VerboseFollowsARunSecondBySecondAsItHappens) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Nothing", 20, 20, 2, ""}});
    Program p = startProgram({"--verbose", "--autostart", file});
    ASSERT_GE(p.waitLine("Doing action", 8000, 2), 0) << p.errors();
    ASSERT_GE(p.waitLine("Doing action", 6000, 3), 0);
    const struct {
        double seconds;
        const char* text;
    } expected[] = {{0, "Automation started"},
                    {1, "Doing action :  1 : Nothing"},
                    {2, "Waiting for  2 seconds"},
                    {3, "Waiting for  1 second"},
                    {4, "Doing action :  1 : Nothing"}};
    // First, as the window opens, that F6 is this copy's; the run's lines follow it.
    ASSERT_GE(p.lines().size(), std::size(expected) + 1);
    EXPECT_NE(p.lines()[0].text.find("F6 starts and stops this window's run"), std::string::npos);
    const Line* run = &p.lines()[1];
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        double seconds;
        std::string text;
        ASSERT_TRUE(splitVerbose(run[i].text, seconds, text)) << run[i].text;
        EXPECT_EQ(text, expected[i].text);
        EXPECT_NEAR(seconds, expected[i].seconds, 0.1) << text;
        // Written as shown, not when a buffer fills or the program ends.
        const double arrived = msBetween(run[0].readUs, run[i].readUs) / 1000;
        EXPECT_NEAR(arrived, expected[i].seconds, 0.25) << text;
    }
}

TEST(ProgramCommandLine, AVerboseReaderThatGoesAwayLeavesTheRunGoing) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Nothing", 20, 20, 0, ""}});
    // A pipe of our own, as in "vantorello --verbose ... | head -n 1".
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = programPath();
    std::string verbose = "--verbose", autostart = "--autostart", name = file;
    char* argv[] = {const_cast<char*>(program.c_str()), verbose.data(), autostart.data(),
                    name.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char first[64] = {};
    EXPECT_GT(read(out[0], first, sizeof first - 1), 0); // "  0.000 s  Automation started"
    close(out[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500)); // two more lines written
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0)
        << "ended with " << (WIFSIGNALED(status) ? "signal " : "status ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
}

// The window as the program opens it, a moment after it is up.
struct Opened {
    std::vector<TopLevel> windows;
    unsigned long long picture = 0;
    std::string out;
};

Opened open(Display* dpy, const std::vector<std::string>& arguments, int settleMs) {
    XTestFakeMotionEvent(dpy, -1, 10, 10, CurrentTime); // the same pointer readout each time
    XSync(dpy, False);
    Program p = startProgram(arguments);
    Opened o;
    const TopLevel main = waitWindow(dpy, p.pid(), "Vantorello");
    if (main.id == 0)
        return o;
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    o.windows = windowsOf(dpy, p.pid());
    o.picture = windowPicture(dpy, main);
    p.pump(50);
    for (const auto& l : p.lines())
        o.out += l.text + "\n";
    return o;
}

TEST(ProgramCommandLine, ArgumentsThatAreNotOursOpenTheWindowWithoutABoxOrARun) {
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    const Opened plain = open(x.dpy, {}, 600);
    ASSERT_EQ(plain.windows.size(), 1u);
    // The short switch alone starts a run (of nothing, here): the window shows it.
    const Opened switched = open(x.dpy, {"\\A"}, 600);
    ASSERT_EQ(switched.windows.size(), 1u);
    EXPECT_NE(switched.picture, plain.picture);

    const std::vector<std::string> ignored[] = {{"/a"},        {"\\ab"}, {"\\a", ""},
                                                {"notes.txt"}, {"-x"},   {"\\set.vtl"}};
    for (const auto& arguments : ignored) {
        const std::string what = joined(arguments, '|');
        const Opened o = open(x.dpy, arguments, 600);
        ASSERT_EQ(o.windows.size(), 1u) << what;
        EXPECT_EQ(o.windows[0].name, "Vantorello") << what;
        EXPECT_EQ(o.picture, plain.picture) << what;
    }
    // --verbose alongside the switch makes it no longer the whole argument text.
    const Opened both = open(x.dpy, {"--verbose", "\\a"}, 600);
    EXPECT_EQ(both.out.find("Automation"), std::string::npos) << both.out;
}

TEST(ProgramCommandLine, AFileThatFailsToLoadIsReportedOnceAndStartsNoRun) {
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    QTemporaryDir dir;
    Program p =
        startProgram({"--autostart", "--verbose", dir.filePath("missing.vtl").toStdString()});
    const TopLevel box = waitWindow(x.dpy, p.pid(), "Text Editor");
    ASSERT_NE(box.id, 0u) << p.errors();
    EXPECT_EQ(windowsOf(x.dpy, p.pid()).size(), 2u); // the window and the box
    // OK, as a user presses it.
    XTestFakeMotionEvent(x.dpy, -1, box.x + box.width / 2, box.y + box.height / 2, CurrentTime);
    key(x.dpy, "Return", true);
    key(x.dpy, "Return", false);
    p.pump(1800); // past the first tick of a run
    const auto after = windowsOf(x.dpy, p.pid());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].name, "Vantorello");
    // The one status line is that F6 is this copy's.
    ASSERT_EQ(p.lines().size(), 1u) << p.lines().back().text;
    EXPECT_NE(p.lines()[0].text.find("F6 starts and stops this window's run"), std::string::npos);
}

} // namespace
