// A run's end after a number of rounds or a length of time, and what the status line says
// is left.
#include <gtest/gtest.h>

#include "core/stopcondition.h"

using namespace vantorello;
using namespace std::chrono_literals;

TEST(RunProgress, WithoutAStopConditionNeverOver) {
    RunProgress progress;
    progress.start({});
    for (int i = 0; i < 100; ++i)
        progress.roundFinished();
    EXPECT_FALSE(progress.over(1000h));
    EXPECT_EQ(progress.leftText(5s), "");
}

TEST(RunProgress, RoundsCountUpToTheLast) {
    RunProgress progress;
    progress.start({.rounds = 3});
    EXPECT_EQ(progress.leftText(1s), "Round 1 of 3");
    progress.roundFinished();
    progress.roundFinished();
    EXPECT_EQ(progress.leftText(1s), "Round 3 of 3");
    EXPECT_FALSE(progress.over(1s));
    progress.roundFinished();
    EXPECT_TRUE(progress.over(1s));
    EXPECT_EQ(progress.leftText(1s), "Round 3 of 3");
}

TEST(RunProgress, ATimeEndsWithTheLastStepWithinIt) {
    RunProgress progress;
    progress.start({.seconds = 10});
    EXPECT_FALSE(progress.over(10s)); // the step due at 10 s is still performed
    EXPECT_TRUE(progress.over(11s));
    EXPECT_TRUE(progress.over(10010ms));
    EXPECT_EQ(progress.leftText(0s), "10 s left");
    EXPECT_EQ(progress.leftText(1500ms), "9 s left"); // 8.5 s counts as 9
    EXPECT_EQ(progress.leftText(10s), "0 s left");

    progress.start({.seconds = 300});
    EXPECT_EQ(progress.leftText(48s), "4 min 12 s left");
}

TEST(RunProgress, BothLimitsAreShownAndTheFirstReachedEnds) {
    RunProgress progress;
    progress.start({.rounds = 10, .seconds = 300});
    progress.roundFinished();
    progress.roundFinished();
    EXPECT_EQ(progress.leftText(48s), "Round 3 of 10, 4 min 12 s left");
    EXPECT_TRUE(progress.over(301s));
}
