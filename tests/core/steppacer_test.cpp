// The run's steps fall due on a grid counted from the run's start.
#include <gtest/gtest.h>

#include "core/steppacer.h"

using namespace vantorello;
using namespace std::chrono_literals;

namespace {

const RunClock::TimePoint start{1h};

} // namespace

TEST(StepPacer, LatenessDoesNotAddUp) {
    StepPacer pacer;
    pacer.start(start, 10ms);
    EXPECT_EQ(pacer.timeLeft(start), 10ms);
    EXPECT_FALSE(pacer.isDue(start + 9ms));
    EXPECT_TRUE(pacer.isDue(start + 10ms));
    // Each step served 0.7 ms late: the next is still due on the grid, not 10 ms after.
    for (int k = 1; k <= 1000; ++k) {
        EXPECT_EQ(pacer.stepNumber(), k);
        const auto served = start + k * 10ms + 700us;
        EXPECT_EQ(pacer.advance(served), 9300us);
    }
    EXPECT_EQ(pacer.dueOffset(), 10010ms);
}

TEST(StepPacer, AnOverrunSkipsToTheFirstStepStillAhead) {
    StepPacer pacer;
    pacer.start(start, 10ms);
    // Step 1 typed a text until 55 ms: steps 2..5 are not made up.
    EXPECT_EQ(pacer.advance(start + 55ms), 5ms);
    EXPECT_EQ(pacer.stepNumber(), 6);
    // Ending exactly on a step's time: that step is past, the next is a whole step away.
    EXPECT_EQ(pacer.advance(start + 70ms), 10ms);
    EXPECT_EQ(pacer.stepNumber(), 8);
}

TEST(StepPacer, AfterAnOverrunAStepComesAtOnceUnlessTheNextIsLessThanHalfAStepAway) {
    // Step 1 typed a text until then; the step it becomes, or 1 when none comes at once.
    struct Case {
        std::chrono::milliseconds stepLength;
        std::chrono::microseconds textEnd;
        bool atOnce;
        std::int64_t step;
    };
    for (const Case c :
         {Case{1000ms, 900ms, false, 1}, Case{1000ms, 3500ms, true, 3},
          Case{1000ms, 3501ms, false, 1}, Case{1000ms, 3962ms, false, 1}, Case{10ms, 54ms, true, 5},
          Case{10ms, 57ms, false, 1}, Case{10ms, 20ms, true, 2}}) {
        SCOPED_TRACE(c.textEnd.count());
        StepPacer pacer;
        pacer.start(start, c.stepLength);
        EXPECT_EQ(pacer.catchUp(start + c.textEnd), c.atOnce);
        EXPECT_EQ(pacer.stepNumber(), c.step);
    }
}

TEST(StepPacer, EarlyWakeUpsWaitForTheRest) {
    StepPacer pacer;
    pacer.start(start, 1000ms);
    EXPECT_EQ(pacer.timeLeft(start + 999900us), 100us);
    EXPECT_EQ(pacer.timeLeft(start + 2s), 0ns);
}

TEST(StepPacer, TimersComeAMillisecondEarlyAndNeverAtZero) {
    EXPECT_EQ(timerMilliseconds(0ns), 1);
    EXPECT_EQ(timerMilliseconds(-5ms), 1);
    EXPECT_EQ(timerMilliseconds(1900us), 1);
    EXPECT_EQ(timerMilliseconds(9300us), 8);
    EXPECT_EQ(timerMilliseconds(10ms), 9);
    EXPECT_EQ(timerMilliseconds(1000ms), 999);
}
