/*
 * Feeds a ClickRecording with presses at made-up times and checks what it writes into the table,
 * so no test has to wait or needs a mouse. A press fills the next slot from 1 on or turns the
 * previous click into a double click; the gap to the following press, or to finish for the last
 * one, becomes the slot's interval. finish also unchecks the shown slots that were not recorded.
 */
#include <gtest/gtest.h>

#include "core/clickrecording.h"

using namespace vantorello;

namespace {

struct Recording : ::testing::Test {
    ActionTable table;
    // Declared after table because it is constructed with it. The settings are steps of 1000 ms
    // and double clicks within 400 ms and 4 pixels.
    ClickRecording recording{table, 1000, DoubleClickLimits{400, 4}};

    // Slots 1 to nbActions start with values a recording would not write, so a test can tell an
    // overwritten field from one left as it was.
    void SetUp() override {
        for (int nb = 1; nb <= nbActions; ++nb) {
            table[nb].active = checkChecked;
            table[nb].setKind("Write text");
            table[nb].text = "kept";
            table[nb].random = 1;
            table[nb].interval = 7;
            table.options.atPointer[static_cast<std::size_t>(nb)] = true;
        }
    }
};

} // namespace

// The gaps are 2400, 500 and 5100 ms. In steps of 1000 ms they round to 2, 1 and 5, and the
// interval is one less because the action takes a step itself: 1, 0 and 4.
TEST_F(Recording, EachPressFillsTheNextSlotAndItsWaitIsTheGapToTheNext) {
    EXPECT_TRUE(recording.press(MouseButton::Left, {10, 20}, 1000));
    EXPECT_TRUE(recording.press(MouseButton::Right, {-30, 40}, 3400));
    EXPECT_TRUE(recording.press(MouseButton::Middle, {50, 60}, 3900));
    recording.finish(9000);
    EXPECT_EQ(recording.recorded(), 3);

    struct Expected {
        std::int32_t x, y;
        const char* kind;
        std::int32_t interval;
    } expected[] = {
        // 2.4 s rounds to 2 steps: the next action comes one waiting step after this one.
        {10, 20, "Left Click", 1},
        // Half a second is one step, the shortest a run has between two actions.
        {-30, 40, "Right Click", 0},
        // The last one's wait runs to the end of the recording.
        {50, 60, "Middle Click", 4},
    };
    for (int nb = 1; nb <= 3; ++nb) {
        const Slot& slot = table[nb];
        const Expected& e = expected[nb - 1];
        EXPECT_EQ(slot.x, e.x) << nb;
        EXPECT_EQ(slot.y, e.y) << nb;
        EXPECT_EQ(slot.kindName(), e.kind) << nb;
        EXPECT_EQ(slot.interval, e.interval) << nb;
        EXPECT_EQ(slot.active, checkChecked) << nb;
        EXPECT_EQ(slot.random, 0) << nb;
        EXPECT_EQ(slot.text, "kept") << nb;
        EXPECT_FALSE(table.options.atPointer[static_cast<std::size_t>(nb)]) << nb;
    }
    // The rest no longer runs, and is otherwise as it was.
    for (int nb = 4; nb < nbActions; ++nb) {
        EXPECT_EQ(table[nb].active, checkUnchecked) << nb;
        EXPECT_EQ(table[nb].kindName(), "Write text") << nb;
        EXPECT_EQ(table[nb].interval, 7) << nb;
    }
}

// Both limits apply to the gap from the first press: {102, 97} is 2 and 3 pixels away and 400 ms
// still counts, while 401 ms or 5 pixels makes a second slot. The slot keeps the position of the
// first press, hence x stays 100.
TEST_F(Recording, ASecondPressSoonAndCloseByIsADoubleClick) {
    const struct {
        const char* what;
        MouseButton second;
        Point at;
        std::int64_t afterMs;
        int slots;
        const char* firstKind;
    } cases[] = {
        {"a double click", MouseButton::Left, {102, 97}, 400, 1, "Left Double Click"},
        {"too late", MouseButton::Left, {100, 100}, 401, 2, "Left Click"},
        {"too far", MouseButton::Left, {105, 100}, 100, 2, "Left Click"},
        {"another button", MouseButton::Right, {100, 100}, 100, 2, "Left Click"},
    };
    for (const auto& c : cases) {
        // Recording begins at slot 1 of a fresh table, so no case sees the slots of the one
        // before.
        ActionTable t;
        ClickRecording r{t, 1000, DoubleClickLimits{400, 4}};
        r.press(MouseButton::Left, {100, 100}, 5000);
        r.press(c.second, c.at, 5000 + c.afterMs);
        EXPECT_EQ(r.recorded(), c.slots) << c.what;
        EXPECT_EQ(t[1].kindName(), c.firstKind) << c.what;
        EXPECT_EQ(t[1].x, 100) << c.what;
    }
    for (const MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
        ActionTable t;
        ClickRecording r{t, 1000, DoubleClickLimits{400, 4}};
        r.press(button, {0, 0}, 0);
        r.press(button, {0, 0}, 200);
        EXPECT_EQ(t[1].kindName(),
                  button == MouseButton::Right ? "Right Double Click" : "Middle Double Click");
    }
    // A third press is a new click, not a triple.
    recording.press(MouseButton::Left, {0, 0}, 0);
    // This press completes the double click in slot 1. The next is just as close in time and
    // place, yet goes to slot 2, since a slot that is already double takes no further press.
    recording.press(MouseButton::Left, {0, 0}, 100);
    recording.press(MouseButton::Left, {0, 0}, 200);
    EXPECT_EQ(recording.recorded(), 2);
    EXPECT_EQ(table[2].kindName(), "Left Click");
}

// The nine presses are 1000 ms apart, beyond the 400 ms limit, so each takes a slot of its own.
TEST_F(Recording, NineAtMostAndThenOnlyTheLastOnesDoubleClick) {
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(recording.press(MouseButton::Left, {i * 10, 0}, i * 1000));
    EXPECT_FALSE(recording.press(MouseButton::Right, {500, 500}, 9500));
    // The ninth press was at x 80 and 8000 ms, so this one is 100 ms after it and upgrades slot 9
    // without needing a new one. The press refused before it has not taken the ninth's place as
    // the one to compare with.
    EXPECT_TRUE(recording.press(MouseButton::Left, {80, 0}, 8100));
    recording.finish(20000);
    EXPECT_EQ(recording.recorded(), 9);
    EXPECT_EQ(table[9].kindName(), "Left Double Click");
    EXPECT_EQ(table[9].x, 80);
    // Slot 10 is never shown, so never recorded into.
    EXPECT_EQ(table[nbActions].kindName(), "Write text");
    EXPECT_EQ(table[nbActions].active, checkChecked);
}

// Without a press finish must not uncheck the slots either, or ending an empty recording would
// switch off the user's existing actions.
TEST_F(Recording, NothingRecordedLeavesTheTableAsItWas) {
    const ActionTable before = table;
    recording.finish(5000);
    EXPECT_EQ(recording.recorded(), 0);
    EXPECT_EQ(table, before);
}

// The gap is rounded to whole steps, halves upwards, then reduced by one and kept within 0 and
// INT16_MAX. So 1499 ms gives 1 step and interval 0, 1500 ms gives 2 and 1, and 250 ms in steps of
// 100 gives 3 and 2.
TEST(RecordingWaits, CountedInTheRunsStep) {
    const struct {
        std::int32_t stepMs;
        std::int64_t gapMs;
        std::int32_t interval;
    } cases[] = {
        {1000, 0, 0},
        {1000, 1499, 0},
        {1000, 1500, 1},
        {1000, 10000, 9},
        {100, 250, 2},
        {10, 1000, 99},
        {1000, 1LL << 40, INT16_MAX},
    };
    for (const auto& c : cases) {
        ActionTable t;
        ClickRecording r{t, c.stepMs, DoubleClickLimits{0, 0}};
        r.press(MouseButton::Left, {0, 0}, 0);
        r.finish(c.gapMs);
        EXPECT_EQ(t[1].interval, c.interval) << c.stepMs << " ms step, gap " << c.gapMs;
    }
}
