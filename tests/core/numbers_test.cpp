/*
 * Checks how field text becomes a number and how numbers become text. Reading is lenient: it takes
 * the number at the front, falls back to 0 and clamps to the target width, so only the found flag
 * tells a real 0 from no number.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/numbers.h"

using namespace vantorello;

// Whitespace is dropped even between digits, so "1 2" reads as 12, and an exponent without digits
// is ignored, so "1e" is 1. Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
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
        EXPECT_EQ(fieldValue32(c.text), c.value) << '"' << c.text << '"';
}

TEST(FieldReading, TellsWhetherANumberWasThere) {
    EXPECT_FALSE(readNumber("").found);
    EXPECT_FALSE(readNumber(" x1").found);
    EXPECT_FALSE(readNumber("-").found);
    EXPECT_TRUE(readNumber(" 0 ").found);
    EXPECT_TRUE(readNumber("&H0").found);
}

TEST(FieldReading, SixteenBitValuesClamp) {
    EXPECT_EQ(roundTo16(40000), 32767);
    EXPECT_EQ(roundTo16(-40000), -32768);
    EXPECT_EQ(clampTo16(70000), 32767);
    EXPECT_EQ(clampTo16(-70000), -32768);
    EXPECT_EQ(clampTo16(-5), -5);
}

// signedText puts a space where the minus sign would stand, for zero too.
TEST(NumberTexts, PlainAndSigned) {
    EXPECT_EQ(plainDecimal(512), "512");
    EXPECT_EQ(plainDecimal(-3), "-3");
    EXPECT_EQ(signedText(3), " 3");
    EXPECT_EQ(signedText(0), " 0");
    EXPECT_EQ(signedText(-12), "-12");
}
