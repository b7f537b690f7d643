// The start/stop key through the real program and real input: F6 pressed while another
// client's window has the focus starts and stops a run, held down it counts once, and taken
// by another client it leaves the program working from its button; a key chosen on the
// command line or in the window does the same in F6's place, and the window's choice holds
// at the next start. Also times the press to the run's first action and to the stop.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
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

// Modifiers and key pressed in order and let go the other way round, as fingers do.
void chord(Display* dpy, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        key(dpy, k, true);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
        key(dpy, *k, false);
}

const char* const ctrlAltS = "Ctrl+Alt+S starts and stops this window's run";

// The user's settings in a folder of the test's own, for the programs it starts.
struct OwnSettings {
    explicit OwnSettings(const QString& folder) {
        const char* was = std::getenv("XDG_CONFIG_HOME");
        if (was)
            before = was;
        hadOne = was != nullptr;
        setenv("XDG_CONFIG_HOME", folder.toLocal8Bit().constData(), 1);
    }
    ~OwnSettings() {
        if (hadOne)
            setenv("XDG_CONFIG_HOME", before.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    std::string before;
    bool hadOne = false;
};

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

// Two presses of the chosen key start and stop a run while the other window has the focus;
// F6 between them is no key of the program's and reaches that window.
void chosenKeyStartsAndStops(Program& p, XObserver& other,
                             std::initializer_list<const char*> chosen) {
    Display* dpy = other.display();
    other.focus();
    other.clear();
    f6(dpy, true);
    f6(dpy, false);
    p.pump(400);
    EXPECT_EQ(p.countLines("Automation started"), 0) << "F6 started a run";
    const std::size_t seen = p.lines().size();
    chord(dpy, chosen);
    ASSERT_GE(p.waitLine("Automation started", 2000, seen), 0) << p.errors();
    ASSERT_GE(p.waitLine("Doing action :  1 : Nothing", 3000, seen), 0);
    const std::size_t running = p.lines().size();
    f6(dpy, true);
    f6(dpy, false);
    p.pump(300);
    EXPECT_EQ(p.countLines("Automation stopped"), 0) << "F6 stopped the run";
    chord(dpy, chosen);
    ASSERT_GE(p.waitLine("Automation stopped", 2000, running), 0);
    const auto keys = other.settle(200);
    bool sawF6 = false;
    for (const auto& e : keys) {
        EXPECT_TRUE(e.type != KeyPress || e.text.empty() || e.text == "\x1b")
            << "the chosen key's character reached the other window: " << e.text;
        sawF6 = sawF6 || (e.type == KeyPress && e.keycode == XKeysymToKeycode(dpy, XK_F6));
    }
    EXPECT_TRUE(sawF6) << "F6 is the other window's again";
}

TEST_F(HotKey, AKeyChosenOnTheCommandLineTakesF6sPlace) {
    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Nothing", 820, 580, 0, ""}});
    Program p = startProgram({"--verbose", "--hotkey", "ctrl+alt+s", file});
    ASSERT_NE(waitWindow(other.display(), p.pid(), "Vantorello").id, 0u) << p.errors();
    ASSERT_GE(p.waitLine(ctrlAltS, 3000), 0) << p.errors();
    chosenKeyStartsAndStops(p, other, {"Control_L", "Alt_L", "s"});
}

TEST_F(HotKey, AChosenKeyThatAnotherClientHoldsIsSaidToBeTheirs) {
    Display* dpy = other.display();
    const KeyCode pause = XKeysymToKeycode(dpy, XK_Pause);
    XGrabKey(dpy, pause, ShiftMask, DefaultRootWindow(dpy), False, GrabModeAsync, GrabModeAsync);
    XSync(dpy, False);
    Program p = startProgram({"--verbose", "--hotkey", "shift+pause"});
    ASSERT_NE(waitWindow(dpy, p.pid(), "Vantorello").id, 0u) << p.errors();
    EXPECT_GE(p.waitLine("Shift+Pause belongs to another program", 3000), 0);
    p.pump(300);
    EXPECT_NE(p.errors().find("vantorello: Shift+Pause is in use by another program; start and "
                              "stop with the button"),
              std::string::npos)
        << p.errors();
    XUngrabKey(dpy, pause, ShiftMask, DefaultRootWindow(dpy));
    XSync(dpy, False);
}

TEST_F(HotKey, ChosenInTheWindowItIsTheKeyAtTheNextStartToo) {
    const OwnSettings settings(dir.filePath("config"));
    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Nothing", 820, 580, 0, ""}});
    Display* dpy = other.display();
    {
        Program p = startProgram({"--verbose", file});
        const TopLevel w = waitWindow(dpy, p.pid(), "Vantorello");
        ASSERT_NE(w.id, 0u) << p.errors();
        ASSERT_GE(p.waitLine("F6 starts and stops this window's run", 3000), 0);
        // Options, then its "Start/stop key…", by the keyboard as a user may.
        XSetInputFocus(dpy, w.id, RevertToParent, CurrentTime);
        XSync(dpy, False);
        p.pump(300);
        chord(dpy, {"Alt_L", "o"});
        p.pump(300);
        chord(dpy, {"k"});
        ASSERT_NE(waitWindow(dpy, p.pid(), "Start/stop key", 5000).id, 0u) << p.errors();
        p.pump(300);
        chord(dpy, {"Control_L", "Alt_L", "s"});
        p.pump(300);
        chord(dpy, {"Return"});
        ASSERT_GE(p.waitLine(ctrlAltS, 3000), 0) << p.errors();
        chosenKeyStartsAndStops(p, other, {"Control_L", "Alt_L", "s"});
        sendDeleteWindow(dpy, w.id);
        ASSERT_EQ(p.waitExit(10000), 0);
    }
    Program again = startProgram({"--verbose", file});
    ASSERT_NE(waitWindow(dpy, again.pid(), "Vantorello").id, 0u) << again.errors();
    ASSERT_GE(again.waitLine(ctrlAltS, 3000), 0) << again.errors();
    chosenKeyStartsAndStops(again, other, {"Control_L", "Alt_L", "s"});
}

} // namespace
