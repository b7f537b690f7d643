#include <stdexcept>

#include <gtest/gtest.h>

#include "core/actiontable.h"

using namespace vantorello;

TEST(KindCode, ExactAndCaseSensitive) {
    const struct {
        const char* name;
        std::int16_t code;
    } cases[] = {
        {"Left Double Click", 2},
        {"Right Double Click", 3},
        {"Middle Double Click", 6},
        {"Left Click", 10},
        {"Right Click", 11},
        {"Middle Click", 12},
        {"Write text", 14},
        {"Nothing", 16},
        {"left click", 0},
        {"Left Click ", 0},
        {"", 0},
        {"Write Text", 0},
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
    t[3].x = 7;
    t[3].active = 1;
    t[3].text = "old";
    t[3].setkind("Middle Click");
    t.resettodefaults();
    for (int i = 0; i < nbactions; ++i) {
        EXPECT_EQ(t[i].kindname(), "Left Click");
        EXPECT_EQ(t[i].text, "");
        EXPECT_EQ(t[i].interval, 10);
    }
    EXPECT_EQ(t[3].x, 7);
    EXPECT_EQ(t[3].active, 1);
    EXPECT_EQ(t[3].kind(), kindleftclick);
    EXPECT_EQ(t[10].kindname(), "");
    EXPECT_EQ(t[10].interval, 0);
    EXPECT_EQ(t[10].active, 0);
}

TEST(ActionTable, SettingTheKindSetsItsNameAndCodeTogether) {
    const struct {
        const char* name;
        ActionKind kind;
    } cases[] = {{"Write text", kindwritetext}, {"Middle Double Click", kindmiddledouble},
                 {"Nothing", kindnothing},      {"write text", kindnone},
                 {"Left Click ", kindnone},     {"", kindnone}};
    Slot slot;
    for (const auto& c : cases) {
        slot.setkind(c.name);
        EXPECT_EQ(slot.kindname(), c.name);
        EXPECT_EQ(slot.kind(), c.kind) << c.name;
    }
}

TEST(ActionTable, ASlotNumberOutsideTheTableIsRefused) {
    ActionTable t;
    const ActionTable& readonly = t;
    for (int nb : {-1, -32768, nbactions + 1, 32767}) {
        EXPECT_THROW(t[nb], std::out_of_range) << nb;
        EXPECT_THROW(readonly[nb], std::out_of_range) << nb;
    }
    EXPECT_THROW(t[nbslots], std::out_of_range);
    t[0].x = 1;
    t[nbactions].x = 2;
    EXPECT_EQ(t.allslots.front().x, 1);
    EXPECT_EQ(t.allslots.back().x, 2);
}
