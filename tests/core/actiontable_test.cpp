#include <gtest/gtest.h>

#include "core/actiontable.h"

using namespace vantorello;

TEST(KindCode, ExactAndCaseSensitive) {
    const struct {
        const char* name;
        std::int16_t code;
    } cases[] = {
        {"Left Double Click", 2}, {"Right Double Click", 3}, {"Middle Double Click", 6},
        {"Left Click", 10},       {"Right Click", 11},       {"Middle Click", 12},
        {"Write text", 14},       {"Nothing", 16},           {"left click", 0},
        {"Left Click ", 0},       {"", 0},                   {"Write Text", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindcode(c.name), c.code) << c.name;
}

TEST(KindCode, EveryOfferedNameHasItsOwnCode) {
    for (auto name : kindnames)
        EXPECT_NE(kindcode(name), 0) << name;
}

TEST(ActionTable, ResetTouchesKindTextAndIntervalOfSlotsZeroToNine) {
    ActionTable t;
    t.actx[3] = 7;
    t.actactive[3] = 1;
    t.acttext[3] = "old";
    t.actcode[3] = 12;
    t.resettodefaults();
    for (int i = 0; i < nbactions; ++i) {
        EXPECT_EQ(t.acttype[i], "Left Click");
        EXPECT_EQ(t.acttext[i], "");
        EXPECT_EQ(t.actinterval[i], 10);
    }
    EXPECT_EQ(t.actx[3], 7);
    EXPECT_EQ(t.actactive[3], 1);
    EXPECT_EQ(t.actcode[3], 12);
    EXPECT_EQ(t.acttype[10], "");
    EXPECT_EQ(t.actinterval[10], 0);
    EXPECT_EQ(t.actactive[10], 0);
}
