// Lengths of time as the command line and the files write them and the status line says.
#include <gtest/gtest.h>

#include "core/duration.h"

using namespace vantorello;

// Units run from hours down to seconds, but one may be left out or exceed its usual range: 90m is
// 90 * 60 = 5400. The upper limit is inclusive, so 100h (360000 s) still reads.
TEST(Duration, ReadsHoursMinutesAndSecondsInOrder) {
    const struct {
        const char* text;
        std::int32_t seconds;
    } cases[] = {
        {"90s", 90},      {"10m", 600},  {"1h30m", 5400}, {"1h", 3600},     {"2m5s", 125},
        {"1h0m1s", 3601}, {"90m", 5400}, {"007s", 7},     {"100h", 360000}, {"1s", 1},
    };
    for (const auto& c : cases) {
        std::int32_t seconds = -1;
        EXPECT_TRUE(parseDuration(c.text, seconds)) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
}

TEST(Duration, RefusesWhatIsNoLengthOfTime) {
    for (const char* text :
         {"",    "90",   "s",   "m5", "5x",     "1m1h",   "1s1s",    "1 m",          " 1m",
          "1m ", "-5s",  "+5s", "0s", "0h0m0s", "100h1s", "360001s", "99999999999s", "1.5m",
          "1M",  "1h30", "5ms"}) {
        // The 42 must survive every refusal, since a failed parse leaves the caller's value alone.
        // A total of zero fails, as does one second over the limit, 100h1s.
        std::int32_t seconds = 42;
        EXPECT_FALSE(parseDuration(text, seconds)) << '"' << text << '"';
        EXPECT_EQ(seconds, 42) << text;
    }
}

TEST(Duration, WritesTheShortestTextThatReadsBack) {
    EXPECT_EQ(durationText(90), "1m30s");
    EXPECT_EQ(durationText(5400), "1h30m");
    EXPECT_EQ(durationText(3601), "1h1s");
    EXPECT_EQ(durationText(longestDurationSeconds), "100h");
    // Values on both sides of the minute, hour and day boundaries, plus both ends of the accepted
    // range.
    for (std::int32_t s : {1, 59, 60, 61, 3599, 3600, 86399, 86400, longestDurationSeconds}) {
        std::int32_t back = 0;
        EXPECT_TRUE(parseDuration(durationText(s), back)) << s;
        EXPECT_EQ(back, s);
    }
}

// Zero parts drop out, so 3601 skips the minutes, but a total of zero still gives "0 s".
TEST(Duration, SpeaksTheNonZeroParts) {
    EXPECT_EQ(spokenDuration(252), "4 min 12 s");
    EXPECT_EQ(spokenDuration(12), "12 s");
    EXPECT_EQ(spokenDuration(0), "0 s");
    EXPECT_EQ(spokenDuration(3900), "1 h 5 min");
    EXPECT_EQ(spokenDuration(3601), "1 h 1 s");
    EXPECT_EQ(spokenDuration(600), "10 min");
}
