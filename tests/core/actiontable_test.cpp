/*
 * Pins down the table of actions: which names give which kind code, what a reset changes and what
 * it leaves alone, and which slot numbers are accepted. A name that is not known exactly gives 0,
 * and a slot keeps such a name while its kind becomes KindNone.
 */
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
        EXPECT_EQ(kindCode(c.name), c.code) << c.name;
}

// 0 is the answer for an unknown name, so any other code shows that kindCode recognises the entry
// of kindNames.
TEST(KindCode, EveryOfferedNameHasItsOwnCode) {
    for (auto name : kindNames)
        EXPECT_NE(kindCode(name), 0) << name;
}

TEST(ActionTable, ResetTouchesKindTextAndIntervalOfSlotsZeroToNine) {
    ActionTable t;
    t[3].x = 7;
    t[3].active = 1;
    t[3].text = "old";
    t[3].setKind("Middle Click");
    t.resetToDefaults();
    // The loop stops before slot nbActions, which the reset leaves as a new table has it: no kind
    // name and an interval of 0.
    for (int i = 0; i < nbActions; ++i) {
        EXPECT_EQ(t[i].kindName(), "Left Click");
        EXPECT_EQ(t[i].text, "");
        EXPECT_EQ(t[i].interval, 10);
    }
    EXPECT_EQ(t[3].x, 7);
    EXPECT_EQ(t[3].active, 1);
    EXPECT_EQ(t[3].kind(), KindLeftClick);
    EXPECT_EQ(t[10].kindName(), "");
    EXPECT_EQ(t[10].interval, 0);
    EXPECT_EQ(t[10].active, 0);
}

TEST(ActionTable, SettingTheKindSetsItsNameAndCodeTogether) {
    const struct {
        const char* name;
        ActionKind kind;
    } cases[] = {{"Write text", KindWriteText}, {"Middle Double Click", KindMiddleDouble},
                 {"Nothing", KindNothing},      {"write text", KindNone},
                 {"Left Click ", KindNone},     {"", KindNone}};
    // One slot serves all cases, so each also shows that the previous kind is replaced, for
    // example KindNothing by KindNone.
    Slot slot;
    for (const auto& c : cases) {
        slot.setKind(c.name);
        EXPECT_EQ(slot.kindName(), c.name);
        EXPECT_EQ(slot.kind(), c.kind) << c.name;
    }
}

TEST(ActionTable, ASlotNumberOutsideTheTableIsRefused) {
    ActionTable t;
    const ActionTable& readonly = t;
    // Both the const and the non-const access must throw, just outside the range and at the ends
    // of a 16-bit number. nbActions itself is still valid: it is the last slot, as the end of the
    // test shows.
    for (int nb : {-1, -32768, nbActions + 1, 32767}) {
        EXPECT_THROW(t[nb], std::out_of_range) << nb;
        EXPECT_THROW(readonly[nb], std::out_of_range) << nb;
    }
    EXPECT_THROW(t[nbSlots], std::out_of_range);
    t[0].x = 1;
    t[nbActions].x = 2;
    EXPECT_EQ(t.allSlots.front().x, 1);
    EXPECT_EQ(t.allSlots.back().x, 2);
}
