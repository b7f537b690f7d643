// How a run goes, from the command line, through the real program and real input: a step
// of 10 ms, a run that ends after its rounds or its time, and the program that then ends.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/actionsets.h"
#include "theprogram.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/xobserver.h"
#include "support/xwindow.h"
#include <X11/extensions/XTest.h>

using namespace vantorello::testSupport;

namespace {

std::vector<XInput> presses(const std::vector<XInput>& events) {
    std::vector<XInput> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out),
                 [](const XInput& e) { return e.type == ButtonPress; });
    return out;
}

} // namespace

TEST(RunOptions, FiftyClicksTenMillisecondsApartAndTheProgramEnds) {
    QTemporaryDir dir;
    XObserver target(700, 100, 200, 200);
    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Left Click", 800, 200, 0, ""}});
    Program p = startProgram(
        {"--verbose", "--autostart", "--step", "10", "--rounds", "50", "--exit-when-done", file});
    ASSERT_EQ(p.waitExit(15000), 0) << p.errors();
    const auto clicks = presses(target.settle(300));
    ASSERT_EQ(clicks.size(), 50u);
    // The server's times: 49 periods of 10 ms. How close the run keeps to them is the pace
    // benchmark's to show (and the engine's tests', on a clock of their own); here a loaded
    // machine may hold up a press, but the run is plainly at a hundred steps a second.
    const double span = static_cast<double>(clicks.back().time - clicks.front().time);
    EXPECT_GT(span, 400.0);
    EXPECT_LT(span, 800.0);
    EXPECT_GE(p.waitLine("Round 50 of 50", 0), 0);
    EXPECT_GE(p.waitLine("Automation stopped after 50 rounds", 0), 0);
}

TEST(RunOptions, ATimeEndsTheRunAndTheProgramWithIt) {
    QTemporaryDir dir;
    XObserver target(700, 100, 200, 200);
    const std::string file = dir.filePath("set.vtl").toStdString();
    writeActionSet(file, {{1, "Left Click", 800, 200, 1, ""}});
    Program p = startProgram(
        {"--verbose", "--autostart", "--step", "100", "--for", "2s", "--exit-when-done", file});
    ASSERT_EQ(p.waitExit(15000), 0) << p.errors();
    // An action and a wait of one step: one click each 200 ms, ten in two seconds.
    EXPECT_EQ(presses(target.settle(300)).size(), 10u);
    EXPECT_GE(p.waitLine("Waiting for 100 ms; ", 0), 0);
    EXPECT_GE(p.waitLine("Automation stopped after 2 s", 0), 0);
}

TEST(RunOptions, AValueThatCannotBeIsRefusedWithTheUsage) {
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--step", "5"}, "--step takes a step length from 10 to 1000 milliseconds"},
        {{"--step=abc"}, "--step takes"},
        {{"--step"}, "--step takes"},
        {{"--rounds", "0"}, "--rounds takes a number of rounds from 1"},
        {{"--for", "90"}, "--for takes a time such as 90s, 10m or 1h30m"},
        {{"--for=101h"}, "--for takes"},
        {{"--rounds", "3", "--exit-when-done"}, "--exit-when-done needs --autostart"},
        {{"--hotkey", "ctrl+F36"},
         "--hotkey takes a key such as F6 or ctrl+alt+s: \"F36\" is no key this program knows"},
        {{"--hotkey=s"},
         "--hotkey takes a key such as F6 or ctrl+alt+s: S alone would be taken "
         "from what you type in every program"},
        {{"--hotkey"}, "--hotkey takes a key such as F6 or ctrl+alt+s: no key named"},
    };
    for (const auto& c : cases) {
        Program p = startProgram(c.arguments, true);
        EXPECT_EQ(p.waitExit(), 2) << c.error;
        EXPECT_NE(p.errors().find(std::string("vantorello: ") + c.error), std::string::npos)
            << p.errors();
        EXPECT_NE(p.errors().find("Usage: vantorello"), std::string::npos);
    }
}

TEST(RunOptions, AnActionAtThePointerClicksWhereTheUserLeftIt) {
    QTemporaryDir dir;
    XObserver target(700, 100, 200, 200);
    const std::string file = dir.filePath("set.vtl").toStdString();
    // Slot 1's own position is far from the receiver; the pointer rests inside it.
    writeActionSet(file, {{1, "Left Click", 20, 20, 0, ""}});
    {
        std::FILE* f = std::fopen(file.c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fputs("[extra]\r\nat-pointer 1\r\n", f);
        std::fclose(f);
    }
    Display* dpy = target.display();
    XTestFakeMotionEvent(dpy, -1, 777, 155, 0);
    XSync(dpy, False);
    Program p =
        startProgram({"--autostart", "--step", "50", "--rounds", "3", "--exit-when-done", file});
    ASSERT_EQ(p.waitExit(15000), 0) << p.errors();
    const auto clicks = presses(target.settle(300));
    ASSERT_EQ(clicks.size(), 3u);
    for (const XInput& c : clicks) {
        EXPECT_EQ(c.rootX, 777);
        EXPECT_EQ(c.rootY, 155);
    }
}
