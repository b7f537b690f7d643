// Where on the spare keycodes a character without a key goes, and when its place may be lent
// again or given back: never within the grace period after its last use.
#include <gtest/gtest.h>

#include <set>

#include "platform/x11/borrowedkeys.h"

using namespace vantorello;
using namespace std::chrono_literals;
using Clock = BorrowedKeys::Clock;
using Rows = std::vector<BorrowedKeys::Row>;

namespace {
const Clock::time_point t0{};
constexpr BorrowedKeys::KeySym a = 0x1004e56, b = 0x1004e57, c = 0x1004e58, d = 0x1004e59,
                               e = 0x1004e5a;
} // namespace

TEST(BorrowedKeys, EachCharacterGetsAPlaceOfItsOwnAndKeepsIt) {
    BorrowedKeys keys(5s);
    keys.setSpare({200, 210, 220}, {});
    const auto first = keys.lend(a, t0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->bind);
    EXPECT_FALSE(first->shift);
    const auto second = keys.lend(b, t0 + 10ms);
    ASSERT_TRUE(second);
    EXPECT_NE(second->keycode, first->keycode);
    // The same character again: the same place, nothing to bind.
    const auto again = keys.lend(a, t0 + 20ms);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->keycode, first->keycode);
    EXPECT_FALSE(again->shift);
    EXPECT_FALSE(again->bind);
}

TEST(BorrowedKeys, KeycodesNobodyUsesComeFirstThenTheirShiftPlaces) {
    BorrowedKeys keys(5s);
    keys.setSpare({200, 201}, {});
    std::set<BorrowedKeys::KeyCode> plain, shifted;
    for (auto sym : {a, b, c, d}) {
        const auto lease = keys.lend(sym, t0);
        ASSERT_TRUE(lease);
        EXPECT_TRUE(lease->bind);
        (lease->shift ? shifted : plain).insert(lease->keycode);
        EXPECT_EQ(lease->shift, sym == c || sym == d);
    }
    EXPECT_EQ(plain, (std::set<BorrowedKeys::KeyCode>{200, 201}));
    EXPECT_EQ(shifted, plain);
    EXPECT_EQ(keys.lent(), 4u);
    EXPECT_FALSE(keys.canLend(e, t0 + 1s));
    EXPECT_FALSE(keys.lend(e, t0 + 1s));
}

TEST(BorrowedKeys, NoPlaceIsLentAgainWithinItsGracePeriod) {
    BorrowedKeys keys(5s);
    keys.setSpare({200}, {});
    ASSERT_TRUE(keys.lend(a, t0));
    ASSERT_TRUE(keys.lend(b, t0 + 1s));
    struct Case {
        Clock::duration at;
        bool lent;
    };
    // c waits until a's grace is over (a was used last at t0), then takes a's place.
    for (const Case& k : {Case{10ms, false}, Case{4999ms, false}, Case{5s, true}}) {
        EXPECT_EQ(keys.canLend(c, t0 + k.at), k.lent) << k.at.count();
        const auto got = keys.lend(c, t0 + k.at);
        ASSERT_EQ(got.has_value(), k.lent) << k.at.count();
        if (got) {
            EXPECT_EQ(got->keycode, 200);
            EXPECT_FALSE(got->shift);
            EXPECT_TRUE(got->bind);
        }
    }
    EXPECT_EQ(keys.row(200), (BorrowedKeys::Row{200, c, b}));
}

TEST(BorrowedKeys, EveryUseRestartsTheGracePeriod) {
    BorrowedKeys keys(5s);
    keys.setSpare({200}, {});
    keys.lend(a, t0);
    keys.lend(b, t0);
    keys.lend(a, t0 + 4s); // used again: still being read until 9 s
    const auto kc = keys.lend(c, t0 + 6s);
    ASSERT_TRUE(kc);
    EXPECT_TRUE(kc->shift) << "c must take b's place, the one free longest";
    EXPECT_FALSE(keys.lend(d, t0 + 7s));
    EXPECT_TRUE(keys.expired(t0 + 8s).empty());
    const auto kd = keys.lend(d, t0 + 9s);
    ASSERT_TRUE(kd);
    EXPECT_FALSE(kd->shift);
    EXPECT_EQ(keys.row(200), (BorrowedKeys::Row{200, d, c}));
}

TEST(BorrowedKeys, GivenBackOnlyWhenBothItsPlacesAreOverOrAllAtTheEnd) {
    BorrowedKeys keys(3s);
    keys.setSpare({200, 201}, {});
    const auto ka = keys.lend(a, t0);
    const auto kb = keys.lend(b, t0 + 2s);
    ASSERT_TRUE(ka && kb);
    EXPECT_TRUE(keys.expired(t0 + 2999ms).empty());
    EXPECT_EQ(keys.expired(t0 + 3s), (Rows{{ka->keycode, a, BorrowedKeys::noSymbol}}));
    EXPECT_EQ(keys.lent(), 1u);
    EXPECT_EQ(keys.takeAll(), (Rows{{kb->keycode, b, BorrowedKeys::noSymbol}}));
    EXPECT_EQ(keys.lent(), 0u);
    EXPECT_TRUE(keys.takeAll().empty());

    BorrowedKeys shared(3s);
    shared.setSpare({200}, {});
    shared.lend(a, t0);
    shared.lend(b, t0 + 2s); // the Shift place of the same keycode
    EXPECT_TRUE(shared.expired(t0 + 4s).empty()) << "b is still being read";
    EXPECT_EQ(shared.expired(t0 + 5s), (Rows{{200, a, b}}));
}

TEST(BorrowedKeys, ALayoutThatTakesALentKeycodeKeepsIt) {
    BorrowedKeys keys(5s);
    keys.setSpare({200, 201}, {});
    const auto ka = keys.lend(a, t0);
    const auto kb = keys.lend(b, t0);
    ASSERT_TRUE(ka && kb);
    // A new layout: a's keycode is a key of its own now, b's still carries b.
    keys.setSpare({}, {kb->keycode});
    EXPECT_EQ(keys.rows(), (Rows{{kb->keycode, b, BorrowedKeys::noSymbol}}));
    EXPECT_EQ(keys.takeAll(), (Rows{{kb->keycode, b, BorrowedKeys::noSymbol}}));
}

TEST(BorrowedKeys, NoSpareKeycodeLendsNothing) {
    BorrowedKeys keys(5s);
    keys.setSpare({}, {});
    EXPECT_FALSE(keys.canLend(a, t0));
    EXPECT_FALSE(keys.lend(a, t0));
}
