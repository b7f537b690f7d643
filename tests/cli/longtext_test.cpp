// A long text typed by the real program: the user can stop it at once (F6 tapped or held,
// the button, the close box), the window keeps repainting meanwhile, ticks that fall due
// during the text are not replayed after it, and a text typed into the program's own window
// changes nothing there.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "support/actionsets.h"
#include "theprogram.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/xobserver.h"
#include "support/xwindow.h"
#include <X11/extensions/XTest.h>

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// The receiver; the slot's position lies inside it.
constexpr int recX = 700, recY = 100, slotX = 900, slotY = 250;

std::string repeated(const std::string& piece, std::size_t characters) {
    std::string out;
    while (out.size() < characters)
        out += piece;
    out.resize(characters);
    return out;
}

std::string writeTextSet(const std::string& folder, const std::string& text, int interval) {
    const std::string name = folder + "/text.vtl";
    writeActionSet(name, {{1, "Write text", slotX, slotY, interval, text}});
    return name;
}

int count(const Program& p, const std::string& text, std::size_t from = 0) {
    return static_cast<int>(
        std::count_if(p.lines().begin() + static_cast<long>(from), p.lines().end(),
                      [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

void f6(Display* dpy, bool press) {
    key(dpy, "F6", press);
}

struct LongText : ::testing::Test {
    QTemporaryDir dir;
    XObserver receiver{recX, recY, 400, 300};
    Display* dpy = receiver.display();

    // Starts the program with F6 and waits until the text is under way.
    TopLevel startRun(Program& p, std::size_t typedBytes = 100) {
        const TopLevel w = waitWindow(dpy, p.pid(), "Vantorello");
        if (w.id == 0)
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        receiver.focus();
        f6(dpy, true);
        f6(dpy, false);
        p.waitLine("Doing action", 3000);
        receiver.waitFor([&](const auto&) { return receiver.typed().size() >= typedBytes; }, 3000);
        return w;
    }
    // What the receiver has after the input has had time to arrive.
    std::size_t typedAfter(int ms) { return receiver.settle(ms), receiver.typed().size(); }
};

enum class Stop { F6Tapped, F6Held, Button };

TEST_F(LongText, TheUserStopsItWithinACharacterAndTheStopActsOnce) {
    const std::string text = repeated("abcdefghij", 3000);
    const std::string file = writeTextSet(dir.path().toStdString(), text, 0);
    for (Stop how : {Stop::F6Tapped, Stop::F6Held, Stop::Button}) {
        SCOPED_TRACE(static_cast<int>(how));
        receiver.clear();
        Program p = startProgram({"--verbose", file});
        const TopLevel w = startRun(p);
        ASSERT_NE(w.id, 0u) << p.errors();
        ASSERT_GE(receiver.typed().size(), 100u) << "the text did not start";

        // The pointer read-out follows the pointer while the text goes on.
        const auto before = windowPicture(dpy, w);
        XTestFakeMotionEvent(dpy, DefaultScreen(dpy), 150, 950, CurrentTime);
        XFlush(dpy);
        p.pump(400);
        EXPECT_NE(windowPicture(dpy, w), before) << "the window did not repaint during the text";

        const std::size_t seen = p.lines().size();
        const auto pressed = nowUs();
        if (how == Stop::Button) {
            clickStartButton(dpy, w);
        } else {
            f6(dpy, true);
            if (how == Stop::F6Held)
                p.pump(800); // the key repeats meanwhile
            f6(dpy, false);
        }
        const int stopped = p.waitLine("Automation stopped", 1500, seen);
        ASSERT_GE(stopped, 0) << "the text went on";
        const double pressMs =
            msBetween(pressed, p.lines()[static_cast<std::size_t>(stopped)].readUs);
        std::printf("long text figure: %s to \"Automation stopped\": %.1f ms\n",
                    how == Stop::F6Tapped ? "F6 tapped"
                    : how == Stop::F6Held ? "F6 held"
                                          : "button clicked",
                    pressMs);
        if (how != Stop::F6Held) {
            EXPECT_LT(pressMs, 300);
        }
        const std::size_t atStop = typedAfter(150);
        EXPECT_EQ(typedAfter(800), atStop) << "characters came after the stop";
        EXPECT_LT(atStop, text.size());
        EXPECT_EQ(text.compare(0, receiver.typed().size(), receiver.typed()), 0)
            << "what arrived is not the text's beginning";
        // Held or tapped, the key acted once: nothing starts the run again.
        p.pump(1000);
        EXPECT_EQ(count(p, "Automation stopped", seen), 1);
        EXPECT_EQ(count(p, "Automation started", seen), 0);
        EXPECT_EQ(count(p, "Doing action", seen), 0);
    }
}

TEST_F(LongText, TheCloseBoxEndsTheTextAndTheProgramGivesBackEveryKey) {
    const auto keymap = keyboardMapping();
    // Characters without a key borrow keycodes while they are typed.
    const std::string text = repeated("ab日本cdé€", 3000);
    const std::string file = writeTextSet(dir.path().toStdString(), text, 0);
    Program p = startProgram({"--verbose", file});
    const TopLevel w = startRun(p, 60);
    ASSERT_NE(w.id, 0u) << p.errors();

    sendDeleteWindow(dpy, w.id);
    EXPECT_EQ(p.waitExit(1500), 0) << "the window did not close during the text";
    EXPECT_EQ(keyboardMapping(), keymap);
}

TEST_F(LongText, TicksThatFallDuringTheTextAreNotReplayed) {
    // About 2.5 s of typing, then a wait of 3: one tick as the text ends (or at the next whole
    // second when that is less than half a second away), then the ticks go on at the run's
    // own whole seconds.
    const std::string text = repeated("klmnopqrst", 240);
    const std::string file = writeTextSet(dir.path().toStdString(), text, 3);
    Program p = startProgram({"--verbose", file});
    ASSERT_NE(startRun(p).id, 0u) << p.errors();
    const int doing = p.waitLine("Doing action", 100);
    ASSERT_GE(doing, 0);
    ASSERT_GE(p.waitLine("Doing action", 7000, static_cast<std::size_t>(doing) + 1), 0);
    receiver.settle(50);
    EXPECT_EQ(receiver.typed().substr(0, text.size()), text);

    std::vector<std::pair<double, std::string>> statuses;
    for (const Line& l : p.lines()) {
        double s;
        std::string t;
        if (splitVerbose(l.text, s, t) && (t.rfind("Doing", 0) == 0 || t.rfind("Waiting", 0) == 0))
            statuses.emplace_back(s, t);
    }
    ASSERT_GE(statuses.size(), 5u);
    EXPECT_EQ(statuses[1].second, "Waiting for  3 seconds");
    EXPECT_EQ(statuses[2].second, "Waiting for  2 seconds");
    EXPECT_EQ(statuses[3].second, "Waiting for  1 second");
    EXPECT_EQ(statuses[4].second.rfind("Doing action", 0), 0u);
    // The first wait tick comes as the text ends, the others on the schedule counted from
    // the run's start, which the text's tick kept: whole seconds after it, a second apart,
    // and never two ticks closer than half a second.
    EXPECT_GT(statuses[1].first - statuses[0].first, 2.2);
    for (std::size_t i = 2; i < 5; ++i) {
        const double sincetext = statuses[i].first - statuses[0].first;
        EXPECT_NEAR(sincetext, std::round(sincetext), 0.25) << i;
        EXPECT_GT(statuses[i].first, statuses[i - 1].first + 0.4) << i;
    }
    EXPECT_NEAR(statuses[4].first - statuses[3].first, 1.0, 0.25);
    EXPECT_NEAR(statuses[3].first - statuses[2].first, 1.0, 0.25);
}

TEST_F(LongText, TypedIntoTheProgramsOwnWindowItChangesNothingThere) {
    // A blank would press the focused start button, digits would go into the fields.
    const std::string text = " 5 x 7 ";
    const std::string file = writeTextSet(dir.path().toStdString(), text, 0);
    Program p = startProgram({"--verbose", file});
    const TopLevel w = waitWindow(dpy, p.pid(), "Vantorello");
    ASSERT_NE(w.id, 0u) << p.errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XSetInputFocus(dpy, w.id, RevertToParent, CurrentTime);
    XSync(dpy, False);
    f6(dpy, true);
    f6(dpy, false);
    ASSERT_GE(p.waitLine("Automation started", 2000), 0);
    p.pump(3600);
    EXPECT_EQ(count(p, "Automation stopped"), 0) << "a typed blank pressed the button";
    EXPECT_GE(count(p, "Doing action :  1 : Write text"), 3);
    f6(dpy, true);
    f6(dpy, false);
    ASSERT_GE(p.waitLine("Automation stopped", 2000), 0);
}

} // namespace
