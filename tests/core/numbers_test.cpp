#include <gtest/gtest.h>

#include <limits>

#include "core/numbers.h"

using namespace vantorello;

TEST(FieldReading, ReadsTheLeadingNumberRoundedHalvesToEven) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"12abc", 12},
        {"1 2", 12},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&O17", 15},
        {"", 0},
        {"abc", 0},
        {"-7.5", -8},
        {"1e3", 1000},
        {"  42  ", 42},
        {"4\t2\n", 42},
        {"+5", 5},
        {"0.5", 0},
        {"1.5", 2},
        {"-0.5", 0},
        {".5e1", 5},
        {"1e", 1},
        {"1e+", 1},
        {"7-3", 7},
        {"&", 0},
        {"&X12", 0},
        {"&H", 0},
        {"1.2.3", 1},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999", std::numeric_limits<std::int32_t>::min()},
        {"1e999", std::numeric_limits<std::int32_t>::max()},
        {"&HFFFFFFFFFF", std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldvalue32(c.text), c.value) << '"' << c.text << '"';
}

TEST(FieldReading, TellsWhetherANumberWasThere) {
    EXPECT_FALSE(readnumber("").found);
    EXPECT_FALSE(readnumber(" x1").found);
    EXPECT_FALSE(readnumber("-").found);
    EXPECT_TRUE(readnumber(" 0 ").found);
    EXPECT_TRUE(readnumber("&H0").found);
}

TEST(FieldReading, SixteenBitValuesClamp) {
    EXPECT_EQ(roundto16(40000), 32767);
    EXPECT_EQ(roundto16(-40000), -32768);
    EXPECT_EQ(clampto16(70000), 32767);
    EXPECT_EQ(clampto16(-70000), -32768);
    EXPECT_EQ(clampto16(-5), -5);
}

TEST(NumberTexts, PlainAndSigned) {
    EXPECT_EQ(plaindecimal(512), "512");
    EXPECT_EQ(plaindecimal(-3), "-3");
    EXPECT_EQ(signedtext(3), " 3");
    EXPECT_EQ(signedtext(0), " 0");
    EXPECT_EQ(signedtext(-12), "-12");
}
