#include <gtest/gtest.h>

#include "core/runengine.h"
#include "support/fixedrandom.h"
#include "support/recordingdesktop.h"

using namespace vantorello;
using testsupport::FixedRandom;
using testsupport::RecordingDesktop;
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

    void setstatus(const std::string& cs) override { statuses.push_back(cs); }
    void setstartcaption(const std::string& c) override { caption = c; }
    void setruntimer(std::int32_t ms) override { timer = ms; }
    void seteditingenabled(bool enabled) override { editing = enabled; }
    void showslot(std::int16_t nb) override { shown.push_back(nb); }
    std::int16_t selectedslot() const override { return selected; }
};

struct Run : ::testing::Test {
    ActionTable table;
    RecordingDesktop desktop;
    FixedRandom random{{0.5}};
    RecordingView view;
    RunEngine engine{table, desktop, random};

    void SetUp() override {
        table.resettodefaults();
        engine.setview(&view);
    }
    void activate(int nb, const char* kind, std::int32_t interval, std::int32_t x = 0,
                  std::int32_t y = 0) {
        table[nb].active = 1;
        table[nb].setkind(kind);
        table[nb].interval = interval;
        table[nb].x = x;
        table[nb].y = y;
    }
    std::vector<std::string> ticks(int n) {
        view.statuses.clear();
        for (int i = 0; i < n; ++i)
            engine.timertick();
        return view.statuses;
    }
};

} // namespace

TEST_F(Run, StartAndStopSetTheWindowAsTheyShould) {
    engine.state().waitleft = 4;
    engine.startbuttonclick();
    EXPECT_TRUE(engine.running());
    EXPECT_TRUE(engine.state().running);
    EXPECT_EQ(engine.state().waitleft, 0);
    EXPECT_EQ(engine.state().nextslot, 1);
    EXPECT_EQ(view.caption, "Stop Automatic Movement");
    EXPECT_EQ(view.statuses, (Calls{"Automation started"}));
    EXPECT_EQ(view.timer, 1000);
    EXPECT_FALSE(view.editing);
    EXPECT_TRUE(view.shown.empty());

    view.selected = 4;
    engine.startbuttonclick();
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
    engine.dorun();
    EXPECT_EQ(ticks(4),
              (Calls{"Doing action :  2 : Left Click", "Doing action :  5 : Right Click",
                     "Doing action :  2 : Left Click", "Doing action :  5 : Right Click"}));
    EXPECT_EQ(view.shown, (std::vector<std::int16_t>{2, 5, 2, 5}));
    EXPECT_EQ(desktop.effects(),
              (Calls{"movepointer 20 21", "click left", "movepointer 50 51", "click right",
                     "movepointer 20 21", "click left", "movepointer 50 51", "click right"}));
}

TEST_F(Run, IntervalThreeWaitsThreeTicksCountingDown) {
    activate(1, "Nothing", 3);
    engine.dorun();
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
        e.dorun();
        e.dostep();
        EXPECT_EQ(e.state().waitleft, c.wait) << c.interval << " " << c.r;
    }
}

TEST_F(Run, NoActiveSlotStopsOnTheFirstTickAfterThreePasses) {
    engine.dorun();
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
    engine.dorun();
    ticks(2);
    EXPECT_EQ(engine.state().waitleft, 4);
    engine.dostop();
    engine.dorun();
    EXPECT_EQ(ticks(1), (Calls{"Doing action :  3 : Left Click"}));
}

TEST_F(Run, SlotTenIsPerformedAfterNineButSlotZeroNever) {
    activate(0, "Left Click", 0);
    activate(9, "Left Click", 0);
    activate(10, "Middle Click", 0);
    engine.dorun();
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
        engine.dorun();
        desktop.clear();
        ticks(1);
        Calls expected{"movepointer 7 8"};
        expected.insert(expected.end(), c.mouse.begin(), c.mouse.end());
        EXPECT_EQ(desktop.effects(), expected) << c.kind;
    }
}

TEST_F(Run, WriteTextTypesTheSlotsText) {
    activate(1, "Write text", 0);
    table[1].text = "a";
    engine.dorun();
    ticks(1);
    EXPECT_EQ(desktop.effects(),
              (Calls{"movepointer 0 0", "begintext", "typecharacter 97", "pause 10", "endtext"}));
}

TEST_F(Run, ANameThatIsNoKindIsShownAndOnlyMovesThePointer) {
    activate(1, "Left click", 0, 7, 8); // the kinds are case-sensitive
    engine.dorun();
    desktop.clear();
    EXPECT_EQ(ticks(1), (Calls{"Doing action :  1 : Left click"}));
    EXPECT_EQ(desktop.effects(), (Calls{"movepointer 7 8"}));
}

TEST_F(Run, TheTrembleStepReadsThePointerEveryTickAndStaysNearIt) {
    activate(1, "Nothing", 2, 100, 100);
    table[1].tremble = 1;
    FixedRandom r{{0.0, 0.999, 0.5, 0.5, 0.999, 0.0}};
    RunEngine e{table, desktop, r};
    e.setview(&view);
    e.dorun();
    desktop.clear();
    e.dostep(); // action, then tremble by (-3, +3)
    e.dostep(); // wait, tremble by (0, 0)
    e.dostep(); // wait, tremble by (+3, -3)
    EXPECT_EQ(desktop.calls, (Calls{"movepointer 100 100", "pointerposition", "movepointer 97 103",
                                    "pointerposition", "movepointer 97 103", "pointerposition",
                                    "movepointer 100 100"}));

    table[1].tremble = 0;
    e.dorun();
    desktop.clear();
    e.dostep();
    EXPECT_EQ(desktop.calls, (Calls{"movepointer 100 100", "pointerposition"}));
}

TEST_F(Run, IntervalsBeyondSixteenBitsClamp) {
    activate(1, "Nothing", 100000);
    engine.dorun();
    engine.dostep();
    EXPECT_EQ(engine.state().waitleft, 32767);
    activate(1, "Nothing", -100000);
    engine.dorun();
    engine.dostep();
    EXPECT_EQ(engine.state().waitleft, -32768);
}

TEST_F(Run, TicksDoNothingWhenStopped) {
    activate(1, "Left Click", 0);
    engine.timertick();
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_TRUE(view.statuses.empty());
}
