// F6 through the real program and real input: pressed while another client's window has the
// focus it starts and stops a run, held down it counts once, and taken by another client it
// leaves the program working from its button. Also times the press to the run's first
// action and to the stop.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "support/actionsets.h"
#include "theprogram.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/xobserver.h"
#include "support/xwindow.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace vantorello::testSupport;

namespace {

const char* const takenLine = "vantorello: F6 is in use by another program";

void f6(Display* dpy, bool press) {
    key(dpy, "F6", press);
}

struct HotKey : ::testing::Test {
    QTemporaryDir dir;
    XObserver other{700, 500, 240, 160};

    void SetUp() override { other.focus(); }
};

TEST_F(HotKey, StartsAndStopsARunWhileAnotherWindowHasTheFocus) {
    // A click in the middle of the other window, at every tick.
    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Left Click", 820, 580, 0, ""}});
    Program p = startProgram({"--verbose", file});
    ASSERT_NE(waitWindow(other.display(), p.pid(), "Vantorello").id, 0u) << p.errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.focus();
    Display* dpy = other.display();

    std::vector<double> toStart, toFirst, toStop;
    for (int round = 0; round < 5; ++round) {
        other.clear();
        const std::size_t seen = p.lines().size();
        const auto pressed = nowUs();
        f6(dpy, true);
        f6(dpy, false);
        const int started = p.waitLine("Automation started", 2000, seen);
        ASSERT_GE(started, 0) << "round " << round << p.errors();
        toStart.push_back(msBetween(pressed, p.lines()[static_cast<std::size_t>(started)].readUs));
        const auto& clicks = other.waitFor(
            [](const auto& e) {
                return std::any_of(e.begin(), e.end(),
                                   [](const auto& i) { return i.type == ButtonPress; });
            },
            3000);
        ASSERT_FALSE(clicks.empty()) << "round " << round;
        toFirst.push_back(msBetween(pressed, nowUs()));
        for (const auto& e : clicks)
            EXPECT_TRUE(e.type == ButtonPress || e.type == ButtonRelease)
                << "the other window saw a key: F6 reached it";

        const std::size_t running = p.lines().size();
        const auto again = nowUs();
        f6(dpy, true);
        f6(dpy, false);
        const int stopped = p.waitLine("Automation stopped", 2000, running);
        ASSERT_GE(stopped, 0) << "round " << round;
        toStop.push_back(msBetween(again, p.lines()[static_cast<std::size_t>(stopped)].readUs));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(p.countLines("Automation started"), 5);
    EXPECT_EQ(p.countLines("Automation stopped"), 5);

    auto report = [](const char* what, std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        std::printf("F6 figure: %s: min %.1f ms, median %.1f ms, max %.1f ms over %zu presses\n",
                    what, ms.front(), ms[ms.size() / 2], ms.back(), ms.size());
        RecordProperty(what, std::to_string(ms[ms.size() / 2]));
        return ms;
    };
    const auto a = report("press to start", toStart);
    const auto b = report("press to first action", toFirst);
    const auto c = report("second press to stop", toStop);
    EXPECT_LT(a.back(), 250);
    EXPECT_GT(b.front(), 900); // the first action comes a tick after the start
    EXPECT_LT(b.back(), 1300);
    EXPECT_LT(c.back(), 250);
}

TEST_F(HotKey, HeldDownItTogglesOnce) {
    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Nothing", 820, 580, 0, ""}});
    Program p = startProgram({"--verbose", file});
    ASSERT_NE(waitWindow(other.display(), p.pid(), "Vantorello").id, 0u) << p.errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.focus();
    Display* dpy = other.display();

    f6(dpy, true);
    p.pump(1500); // long enough for the key to repeat many times
    f6(dpy, false);
    p.pump(400);
    EXPECT_EQ(p.countLines("Automation started"), 1);
    EXPECT_EQ(p.countLines("Automation stopped"), 0);
    f6(dpy, true);
    f6(dpy, false);
    ASSERT_GE(p.waitLine("Automation stopped", 2000), 0);
    EXPECT_EQ(p.countLines("Automation started"), 1);
}

TEST_F(HotKey, TakenByAnotherClientTheProgramSaysSoOnceAndRunsFromItsButton) {
    Display* dpy = other.display();
    const KeyCode f6Code = XKeysymToKeycode(dpy, XK_F6);
    XGrabKey(dpy, f6Code, 0, DefaultRootWindow(dpy), False, GrabModeAsync, GrabModeAsync);
    XSync(dpy, False);

    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Nothing", 820, 580, 0, ""}});
    Program p = startProgram({"--verbose", file});
    const TopLevel w = waitWindow(dpy, p.pid(), "Vantorello");
    ASSERT_NE(w.id, 0u) << p.errors();
    p.pump(500);
    std::size_t lines = 0;
    for (std::size_t at = p.errors().find(takenLine); at != std::string::npos;
         at = p.errors().find(takenLine, at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << p.errors();

    clickStartButton(dpy, w);
    ASSERT_GE(p.waitLine("Automation started", 2000), 0) << "the button did not start a run";
    ASSERT_GE(p.waitLine("Doing action :  1 : Nothing", 2000), 0);
    // F6 belongs to the other client: the run goes on.
    f6(dpy, true);
    f6(dpy, false);
    p.pump(300);
    EXPECT_EQ(p.countLines("Automation stopped"), 0);
    clickStartButton(dpy, w);
    EXPECT_GE(p.waitLine("Automation stopped", 2000), 0);
    XUngrabKey(dpy, f6Code, 0, DefaultRootWindow(dpy));
    XSync(dpy, False);
}

} // namespace
