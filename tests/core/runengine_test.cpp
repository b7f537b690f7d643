#include <gtest/gtest.h>

#include <limits>

#include "core/runengine.h"
#include "support/fixedrandom.h"
#include "support/manualclock.h"
#include "support/recordingdesktop.h"

using namespace vantorello;
using testSupport::FixedRandom;
using testSupport::ManualClock;
using testSupport::RecordingDesktop;
using Calls = std::vector<std::string>;

namespace {

class RecordingView : public RunView {
  public:
    std::vector<std::string> statuses;
    std::vector<std::int16_t> shown;
    std::string caption;
    std::int32_t timer = 0;
    bool editing = true;
    std::int16_t selected = 1;

    void setStatus(const std::string& cs) override { statuses.push_back(cs); }
    void setStartCaption(const std::string& c) override { caption = c; }
    void setRunTimer(std::int32_t ms) override { timer = ms; }
    void setEditingEnabled(bool enabled) override { editing = enabled; }
    void showSlot(std::int16_t nb) override { shown.push_back(nb); }
    std::int16_t selectedSlot() const override { return selected; }
};

// A view that lets the engine type a text a character at a time, as the window does.
class SteppingView : public RecordingView {
  public:
    int continued = 0;
    std::vector<std::int32_t> timerStarts;
    bool continueText() override {
        ++continued;
        return true;
    }
    void setRunTimer(std::int32_t ms) override {
        RecordingView::setRunTimer(ms);
        timerStarts.push_back(ms);
    }
};

struct Run : ::testing::Test {
    ActionTable table;
    RecordingDesktop desktop;
    FixedRandom random{{0.5}};
    RecordingView view;
    RunEngine engine{table, desktop, random};

    void SetUp() override {
        table.resetToDefaults();
        engine.setView(&view);
    }
    void activate(int nb, const char* kind, std::int32_t interval, std::int32_t x = 0,
                  std::int32_t y = 0) {
        table[nb].active = 1;
        table[nb].setKind(kind);
        table[nb].interval = interval;
        table[nb].x = x;
        table[nb].y = y;
    }
    std::vector<std::string> ticks(int n) {
        view.statuses.clear();
        for (int i = 0; i < n; ++i)
            engine.timerTick();
        return view.statuses;
    }
};

} // namespace

TEST_F(Run, StartAndStopSetTheWindowAsTheyShould) {
    activate(1, "Nothing", 4); // a run stopped while it waits
    engine.start();
    ticks(1);
    ASSERT_EQ(engine.state().waitLeft, 4);
    engine.stop();
    view = RecordingView{};

    engine.startButtonClick();
    EXPECT_TRUE(engine.running());
    EXPECT_TRUE(engine.state().running);
    EXPECT_EQ(engine.state().waitLeft, 0);
    EXPECT_EQ(engine.state().nextSlot, 1);
    EXPECT_EQ(view.caption, "Stop Automatic Movement");
    EXPECT_EQ(view.statuses, (Calls{"Automation started"}));
    EXPECT_EQ(view.timer, 999); // then a sleep to the step's time
    EXPECT_FALSE(view.editing);
    EXPECT_TRUE(view.shown.empty());

    view.selected = 4;
    engine.startButtonClick();
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(view.caption, "Start Automatic Movement");
    EXPECT_EQ(view.statuses.back(), "Automation stopped");
    EXPECT_EQ(view.timer, 0);
    EXPECT_EQ(view.shown, (std::vector<std::int16_t>{4}));
    EXPECT_TRUE(view.editing);
}

TEST_F(Run, TwoActiveSlotsAtIntervalZeroAlternate) {
    activate(2, "Left Click", 0, 20, 21);
    activate(5, "Right Click", 0, 50, 51);
    engine.start();
    EXPECT_EQ(ticks(4),
              (Calls{"Doing action :  2 : Left Click", "Doing action :  5 : Right Click",
                     "Doing action :  2 : Left Click", "Doing action :  5 : Right Click"}));
    EXPECT_EQ(view.shown, (std::vector<std::int16_t>{2, 5, 2, 5}));
    EXPECT_EQ(desktop.effects(),
              (Calls{"movePointer 20 21", "click left", "movePointer 50 51", "click right",
                     "movePointer 20 21", "click left", "movePointer 50 51", "click right"}));
}

TEST_F(Run, IntervalThreeWaitsThreeTicksCountingDown) {
    activate(1, "Nothing", 3);
    engine.start();
    EXPECT_EQ(ticks(5), (Calls{"Doing action :  1 : Nothing", "Waiting for  3 seconds",
                               "Waiting for  2 seconds", "Waiting for  1 second",
                               "Doing action :  1 : Nothing"}));
}

TEST_F(Run, RandomWaits) {
    const struct {
        std::int32_t interval;
        double r;
        std::int16_t wait;
    } cases[] = {{1, 0.99, 1},    {0, 0.0, 1},   {0, 0.99, 1}, {10, 0.0, 1},
                 {10, 0.999, 10}, {10, 0.45, 5}, {-5, 0.5, -2}};
    for (const auto& c : cases) {
        FixedRandom r{{c.r}};
        RunEngine e{table, desktop, r};
        activate(1, "Nothing", c.interval);
        table[1].random = 1;
        e.start();
        e.tick();
        EXPECT_EQ(e.state().waitLeft, c.wait) << c.interval << " " << c.r;
    }
}

TEST_F(Run, TheButtonWithNoActiveSlotSaysSoAndStartsNothing) {
    table[nbActions].setKind("Left Clik"); // inactive: not named
    engine.startButtonClick();
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(view.statuses, (Calls{"No action is active: tick Active on an action first"}));
    EXPECT_TRUE(view.caption.empty());
    EXPECT_TRUE(view.editing);
}

TEST_F(Run, TheButtonNamesEachActiveSlotWhoseKindIsNoKindAndRunsAllTheSame) {
    activate(2, "Left Clik", 1);
    activate(4, "Left Click", 1);
    activate(nbActions, "", 1);
    table[5].setKind("Bogus");
    engine.startButtonClick();
    EXPECT_TRUE(engine.running());
    EXPECT_EQ(view.statuses,
              (Calls{"Automation started",
                     "Action 2: \"Left Clik\" is not an action kind: it does nothing; Action 10: "
                     "\"\" is not an action kind: it does nothing"}));
}

TEST_F(Run, NoActiveSlotStopsOnTheFirstTickAfterThreePasses) {
    engine.start();
    desktop.clear();
    ticks(1);
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(view.statuses, (Calls{"Automation stopped"}));
    EXPECT_EQ(view.caption, "Start Automatic Movement");
    EXPECT_EQ(view.timer, 0);
    EXPECT_TRUE(desktop.calls.empty()); // no tremble step after the stop
}

TEST_F(Run, StopDuringAWaitThenStartPerformsAtOnce) {
    activate(3, "Left Click", 5);
    engine.start();
    ticks(2);
    EXPECT_EQ(engine.state().waitLeft, 4);
    engine.stop();
    engine.start();
    EXPECT_EQ(ticks(1), (Calls{"Doing action :  3 : Left Click"}));
}

TEST_F(Run, SlotTenIsPerformedAfterNineButSlotZeroNever) {
    activate(0, "Left Click", 0);
    activate(9, "Left Click", 0);
    activate(10, "Middle Click", 0);
    engine.start();
    EXPECT_EQ(ticks(3),
              (Calls{"Doing action :  9 : Left Click", "Doing action :  10 : Middle Click",
                     "Doing action :  9 : Left Click"}));
}

TEST_F(Run, ClicksAndDoubleClicksByKind) {
    const struct {
        const char* kind;
        Calls mouse;
    } cases[] = {
        {"Left Click", {"click left"}},
        {"Left Double Click", {"click left", "click left"}},
        {"Right Click", {"click right"}},
        {"Right Double Click", {"click right", "click right"}},
        {"Middle Click", {"click middle"}},
        {"Middle Double Click", {"click middle", "click middle"}},
        {"Nothing", {}},
        {"typed by hand", {}},
    };
    for (const auto& c : cases) {
        activate(1, c.kind, 0, 7, 8);
        engine.start();
        desktop.clear();
        ticks(1);
        Calls expected{"movePointer 7 8"};
        expected.insert(expected.end(), c.mouse.begin(), c.mouse.end());
        EXPECT_EQ(desktop.effects(), expected) << c.kind;
    }
}

TEST_F(Run, WriteTextTypesTheSlotsText) {
    activate(1, "Write text", 0);
    table[1].text = "a";
    engine.start();
    ticks(1);
    EXPECT_EQ(desktop.effects(),
              (Calls{"movePointer 0 0", "beginText", "typeCharacter 97", "pause 10", "endText"}));
}

TEST_F(Run, ANameThatIsNoKindIsShownAndOnlyMovesThePointer) {
    activate(1, "Left click", 0, 7, 8); // the kinds are case-sensitive
    engine.start();
    desktop.clear();
    EXPECT_EQ(ticks(1), (Calls{"Doing action :  1 : Left click"}));
    EXPECT_EQ(desktop.effects(), (Calls{"movePointer 7 8"}));
}

TEST_F(Run, TheTrembleStepCirclesTheSlotsOwnPosition) {
    activate(1, "Nothing", 2, 100, 100);
    table[1].tremble = 1;
    FixedRandom r{{0.0, 0.999, 0.5, 0.5, 0.999, 0.0}};
    RunEngine e{table, desktop, r};
    e.setView(&view);
    e.start();
    desktop.clear();
    e.tick(); // action, then tremble by (-3, +3)
    e.tick(); // wait, tremble by (0, 0)
    e.tick(); // wait, tremble by (+3, -3)
    EXPECT_EQ(desktop.calls, (Calls{"movePointer 100 100", "movePointer 97 103",
                                    "movePointer 100 100", "movePointer 103 97"}));

    table[1].tremble = 0;
    e.start();
    desktop.clear();
    e.tick();
    EXPECT_EQ(desktop.calls, (Calls{"movePointer 100 100"}));
}

// Steps that all go the same way add up unless each starts from the slot's position.
TEST_F(Run, ALongTrembleNeverWandersFromTheSlot) {
    activate(1, "Nothing", 110, 640, 512);
    table[1].tremble = 1;
    for (double r : {0.0, 0.999}) {
        FixedRandom same{{r}};
        RunEngine e{table, desktop, same};
        e.setView(&view);
        e.start();
        for (int tick = 0; tick <= 110; ++tick) {
            e.tick();
            EXPECT_LE(std::abs(desktop.pointer.x - 640), 3) << tick;
            EXPECT_LE(std::abs(desktop.pointer.y - 512), 3) << tick;
        }
    }
}

// At the ends of the 32-bit range a step past the end stays at that end, which the desktop
// then puts on the screen's edge, never on the far side.
TEST_F(Run, ATrembleAtTheEndsOfTheRangeStaysThere) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t x, y;
        double random; // 0.999: +3 either way, 0.0: -3
        const char* step;
    } cases[] = {
        {most, most, 0.999, "movePointer 2147483647 2147483647"},
        {least, least, 0.0, "movePointer -2147483648 -2147483648"},
        {most, least, 0.0, "movePointer 2147483644 -2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        activate(1, "Nothing", 2, c.x, c.y);
        table[1].tremble = 1;
        FixedRandom r{{c.random}};
        RunEngine e{table, desktop, r};
        e.setView(&view);
        e.start();
        desktop.clear();
        e.tick(); // the action, then its first tremble step
        e.tick(); // waiting, trembling
        ASSERT_EQ(desktop.calls.size(), 3u);
        EXPECT_EQ(desktop.calls[1], c.step);
        EXPECT_EQ(desktop.calls[2], c.step);
    }
}

TEST_F(Run, IntervalsBeyondSixteenBitsClamp) {
    activate(1, "Nothing", 100000);
    engine.start();
    engine.tick();
    EXPECT_EQ(engine.state().waitLeft, 32767);
    activate(1, "Nothing", -100000);
    engine.start();
    engine.tick();
    EXPECT_EQ(engine.state().waitLeft, -32768);
}

TEST_F(Run, TicksDoNothingWhenStopped) {
    activate(1, "Left Click", 0);
    engine.timerTick();
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_TRUE(view.statuses.empty());
}

// The window drives a text a character at a time; in between it handles its events.
struct SteppedText : Run {
    SteppingView stepping;
    ManualClock clock;
    void SetUp() override {
        Run::SetUp();
        engine.setClock(&clock);
        engine.setView(&stepping);
        activate(1, "Write text", 0, 5, 6);
        table[1].text = "abc";
        table[1].tremble = 1;
        engine.start();
        desktop.clear();
        stepping.timerStarts.clear();
    }
};

TEST_F(SteppedText, EachStepIsOneCharacterAndItsPauseAndTheTickEndsAfterTheLast) {
    clock.advance(std::chrono::seconds(1));
    engine.timerTick();
    EXPECT_EQ(desktop.calls, (Calls{"movePointer 5 6", "beginText"}));
    EXPECT_TRUE(engine.typing());
    for (int i = 0; i < 3; ++i)
        engine.typeNextCharacter();
    EXPECT_FALSE(engine.typing());
    // The characters as a text typed at once, then the tick's tremble after the text.
    EXPECT_EQ(desktop.calls, (Calls{"movePointer 5 6", "beginText", "typeCharacter 97", "pause 10",
                                    "typeCharacter 98", "pause 10", "typeCharacter 99", "pause 10",
                                    "endText", "movePointer 5 6"}));
    EXPECT_EQ(stepping.continued, 3);
    // The timer waits while the text is typed; no step fell due, so the next is at its time.
    EXPECT_EQ(stepping.timerStarts, (std::vector<std::int32_t>{999}));
}

TEST_F(SteppedText, StepsDueDuringTheTextAreOneStepAtItsEndAndTheScheduleKeepsToTheStart) {
    table[1].interval = 3;
    // How long the text takes after its step at 1 s; whether a step comes as it ends, and
    // the timer for the next on the schedule from the start, at 5 s. Where 5 s is less than
    // half a step away, that step stands for those that fell due, so that no two steps come
    // closer than that (two clicks 38 ms apart would be a double click).
    struct Case {
        int typingMs;
        bool stepAtOnce;
        std::int32_t timerMs;
    };
    for (const Case c : {Case{3500, true, 499}, Case{3400, true, 599}, Case{3600, false, 399},
                         Case{3962, false, 37}}) {
        SCOPED_TRACE(c.typingMs);
        engine.stop();
        engine.start();
        clock.advance(std::chrono::seconds(1));
        engine.timerTick(); // begins the text
        engine.typeNextCharacter();
        stepping.statuses.clear();
        stepping.timerStarts.clear();
        clock.advance(std::chrono::milliseconds(c.typingMs));
        engine.timerTick(); // a tick meanwhile does nothing
        engine.typeNextCharacter();
        EXPECT_TRUE(stepping.statuses.empty());
        EXPECT_TRUE(stepping.timerStarts.empty());
        engine.typeNextCharacter(); // the last character
        EXPECT_EQ(stepping.statuses, c.stepAtOnce ? Calls{"Waiting for  3 seconds"} : Calls{});
        EXPECT_EQ(stepping.timerStarts, (std::vector<std::int32_t>{c.timerMs}));
        // The step at 5 s from the start, then the next a second later.
        clock.advance(std::chrono::milliseconds(4000 - c.typingMs));
        engine.timerTick();
        clock.advance(std::chrono::seconds(1));
        engine.timerTick();
        const Calls waits{"Waiting for  3 seconds", "Waiting for  2 seconds",
                          "Waiting for  1 second"};
        EXPECT_EQ(stepping.statuses,
                  (Calls{waits.begin(), waits.begin() + (c.stepAtOnce ? 3 : 2)}));
    }
}

TEST_F(SteppedText, AStopPartWayEndsTheTextAndTypesNoMore) {
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        engine.start();
        desktop.clear();
        engine.timerTick();
        engine.typeNextCharacter();
        if (how == 0)
            engine.startButtonClick(); // the button or F6
        else
            engine.stopQuietly();
        EXPECT_FALSE(engine.typing());
        engine.typeNextCharacter(); // a step the window had already asked for
        engine.timerTick();
        EXPECT_EQ(desktop.calls, (Calls{"movePointer 5 6", "beginText", "typeCharacter 97",
                                        "pause 10", "endText"}));
    }
}

TEST_F(SteppedText, AnEngineGoneMidTextEndsIt) {
    {
        RunEngine e{table, desktop, random};
        e.setView(&stepping);
        e.start();
        e.timerTick();
        e.typeNextCharacter();
        e.setView(nullptr);
    }
    EXPECT_EQ(desktop.calls,
              (Calls{"movePointer 5 6", "beginText", "typeCharacter 97", "pause 10", "endText"}));
}

// Input the desktop refused (Windows, for a window of a program with higher rights) is said
// on the status line after the action that met it, once in each run.
TEST_F(Run, ARefusedInputIsSaidOncePerRun) {
    activate(1, "Left Click", 0, 20, 21);
    desktop.refusal = "refused";
    engine.start();
    EXPECT_EQ(ticks(3),
              (Calls{"Doing action :  1 : Left Click", "refused", "Doing action :  1 : Left Click",
                     "Doing action :  1 : Left Click"}));
    engine.stop();
    engine.start();
    EXPECT_EQ(ticks(1), (Calls{"Doing action :  1 : Left Click", "refused"}));
}

TEST_F(SteppedText, ARefusedCharacterIsSaidOnce) {
    desktop.refusal = "refused";
    stepping.statuses.clear();
    engine.timerTick();
    for (int i = 0; i < 3; ++i)
        engine.typeNextCharacter();
    EXPECT_EQ(stepping.statuses, (Calls{"Doing action :  1 : Write text", "refused"}));
}

// The desktop hears the run's step while a run goes on, so it can keep its timers fine.
TEST_F(Run, TheDesktopKnowsTheStepWhileARunGoesOn) {
    activate(1, "Nothing", 3);
    engine.start();
    EXPECT_EQ(desktop.runStep, 1000);
    engine.stop();
    EXPECT_EQ(desktop.runStep, 0);
    engine.start();
    engine.stopQuietly();
    EXPECT_EQ(desktop.runStep, 0);
    // The set's own step, where it has one.
    table.options.stepMs = 10;
    engine.start();
    EXPECT_EQ(desktop.runStep, 10);
}

// A run paced by a clock the test moves, at the set's step length and stop condition.
struct PacedRun : Run {
    ManualClock clock;
    void SetUp() override {
        Run::SetUp();
        engine.setClock(&clock);
    }
    // Each step served late by the given lateness, as a busy event loop would.
    std::vector<std::string> steps(int n, std::chrono::microseconds late = {}) {
        view.statuses.clear();
        for (int i = 0; i < n && engine.running(); ++i) {
            clock.advance(std::chrono::milliseconds(view.timer) + late);
            engine.timerTick();
        }
        return view.statuses;
    }
};

TEST_F(PacedRun, AShortStepActsAtEveryStepAndTheTimerKeepsToTheStart) {
    table.options.stepMs = 10;
    activate(1, "Left Click", 0, 7, 8);
    engine.start();
    EXPECT_EQ(view.timer, 9);
    // Each timer fires 0.6 ms after its time, still before the step: the rest is slept.
    steps(100, std::chrono::microseconds(600));
    EXPECT_EQ(desktop.effects().size(), 200u);
    EXPECT_EQ(clock.sleeps, 100);
    EXPECT_EQ(view.timer, 9);
    EXPECT_EQ(clock.now() - RunClock::TimePoint(std::chrono::hours(1)),
              std::chrono::milliseconds(1000));
    // A step served 2.5 ms late is performed at once; the next timer is as much shorter.
    steps(1, std::chrono::microseconds(3500));
    EXPECT_EQ(clock.sleeps, 100);
    EXPECT_EQ(view.timer, 6);
}

TEST_F(PacedRun, WaitsSpeakInTimeAwayFromTheOneSecondStep) {
    table.options.stepMs = 50;
    activate(1, "Nothing", 3);
    engine.start();
    EXPECT_EQ(steps(4), (Calls{"Doing action :  1 : Nothing", "Waiting for 150 ms",
                               "Waiting for 100 ms", "Waiting for 50 ms"}));
    EXPECT_EQ(waitingTimeText(2500), "Waiting for 2.5 s");
    EXPECT_EQ(waitingTimeText(12340), "Waiting for 12.34 s");
    EXPECT_EQ(waitingTimeText(3000), "Waiting for 3 s");
}

TEST_F(PacedRun, RoundsEndTheRunAfterTheLastActiveSlotOfTheLastRound) {
    table.options.stop.rounds = 2;
    activate(2, "Left Click", 1, 20, 21);
    activate(5, "Right Click", 0, 50, 51);
    struct FinishView : RecordingView {
        int finished = 0;
        void runFinished() override { ++finished; }
    } finishing;
    engine.setView(&finishing);
    engine.start();
    view.statuses.clear();
    for (int i = 0; i < 10 && engine.running(); ++i) {
        clock.advance(std::chrono::seconds(1));
        engine.timerTick();
    }
    EXPECT_EQ(finishing.statuses,
              (Calls{"Automation started", "Doing action :  2 : Left Click; Round 1 of 2",
                     "Waiting for  1 second; Round 1 of 2",
                     "Doing action :  5 : Right Click; Round 1 of 2",
                     "Doing action :  2 : Left Click; Round 2 of 2",
                     "Waiting for  1 second; Round 2 of 2",
                     "Doing action :  5 : Right Click; Round 2 of 2", "Automation stopped",
                     "Automation stopped after 2 rounds"}));
    EXPECT_EQ(finishing.finished, 1);
    EXPECT_EQ(finishing.timer, 0);
    EXPECT_TRUE(finishing.editing);
    EXPECT_FALSE(engine.running());
}

TEST_F(PacedRun, ADurationEndsTheRunWithTheLastStepWithinIt) {
    table.options.stop.seconds = 5;
    activate(1, "Left Click", 0);
    engine.start();
    const auto statuses = steps(10);
    EXPECT_EQ(desktop.effects().size(), 10u); // five clicks, each after its move
    EXPECT_EQ(statuses.front(), "Doing action :  1 : Left Click; 4 s left");
    EXPECT_EQ(statuses[4], "Doing action :  1 : Left Click; 0 s left");
    EXPECT_EQ(statuses.back(), "Automation stopped after 5 s");
    EXPECT_FALSE(engine.running());
}

TEST_F(PacedRun, AtThePointerActsWhereThePointerIs) {
    activate(3, "Left Click", 0, 300, 301);
    table[3].tremble = 1;
    table.options.atPointer[3] = true;
    desktop.pointer = {40, 41};
    engine.start();
    steps(1);
    EXPECT_EQ(desktop.effects(), (Calls{"click left", "movePointer 40 41"}));
}
