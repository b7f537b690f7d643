// Which spare keycode a character without a key gets, and when a keycode may be lent again or
// given back: never within the grace period after its last use.
#include <gtest/gtest.h>

#include <set>

#include "platform/x11/borrowedkeys.h"

using namespace vantorello;
using namespace std::chrono_literals;
using Clock = BorrowedKeys::Clock;
using Returned = std::vector<BorrowedKeys::Returned>;

namespace {
const Clock::time_point t0{};
constexpr BorrowedKeys::KeySym a = 0x1004e56, b = 0x1004e57, c = 0x1004e58, d = 0x1004e59;
} // namespace

TEST(BorrowedKeys, EachCharacterGetsItsOwnKeycodeAndKeepsIt) {
    BorrowedKeys keys(5s);
    keys.setspare({200, 210, 220}, {});
    const auto first = keys.lend(a, t0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->bind);
    const auto second = keys.lend(b, t0 + 10ms);
    ASSERT_TRUE(second);
    EXPECT_NE(second->keycode, first->keycode);
    // The same character again: the same keycode, nothing to bind.
    const auto again = keys.lend(a, t0 + 20ms);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->keycode, first->keycode);
    EXPECT_FALSE(again->bind);
}

TEST(BorrowedKeys, NoKeycodeIsLentAgainWithinItsGracePeriod) {
    BorrowedKeys keys(5s);
    keys.setspare({200, 210}, {});
    const auto ka = keys.lend(a, t0);
    const auto kb = keys.lend(b, t0 + 1s);
    ASSERT_TRUE(ka && kb);
    struct Case {
        Clock::duration at;
        bool lent;
        BorrowedKeys::KeyCode keycode;
    };
    // c waits until a's grace is over (a was used last at t0), then takes a's keycode.
    for (const Case& k :
         {Case{10ms, false, 0}, Case{4999ms, false, 0}, Case{5s, true, ka->keycode}}) {
        EXPECT_EQ(keys.canlend(c, t0 + k.at), k.lent) << k.at.count();
        const auto got = keys.lend(c, t0 + k.at);
        ASSERT_EQ(got.has_value(), k.lent) << k.at.count();
        if (got) {
            EXPECT_EQ(got->keycode, k.keycode);
            EXPECT_TRUE(got->bind);
        }
    }
    EXPECT_EQ(keys.boundto(ka->keycode), c);
    EXPECT_EQ(keys.boundto(kb->keycode), b);
}

TEST(BorrowedKeys, EveryUseRestartsTheGracePeriod) {
    BorrowedKeys keys(5s);
    keys.setspare({200}, {});
    keys.lend(a, t0);
    keys.lend(a, t0 + 4s); // used again: still being read until 9 s
    EXPECT_FALSE(keys.lend(b, t0 + 6s));
    EXPECT_TRUE(keys.expired(t0 + 8s).empty());
    EXPECT_TRUE(keys.lend(b, t0 + 9s));
}

TEST(BorrowedKeys, TheLeastRecentlyUsedGoesFirstAndAllSpareKeycodesAreUsed) {
    BorrowedKeys keys(2s);
    keys.setspare({200, 201, 202}, {});
    const auto ka = keys.lend(a, t0);
    const auto kb = keys.lend(b, t0 + 1ms);
    const auto kc = keys.lend(c, t0 + 2ms);
    ASSERT_TRUE(ka && kb && kc);
    EXPECT_EQ(std::set({ka->keycode, kb->keycode, kc->keycode}).size(), 3u);
    keys.lend(a, t0 + 1s); // a is fresh again; b is now the oldest
    const auto kd = keys.lend(d, t0 + 2s + 1ms);
    ASSERT_TRUE(kd);
    EXPECT_EQ(kd->keycode, kb->keycode);
}

TEST(BorrowedKeys, GivenBackOnlyAfterTheGracePeriodOrAllAtTheEnd) {
    BorrowedKeys keys(3s);
    keys.setspare({200, 201}, {});
    const auto ka = keys.lend(a, t0);
    const auto kb = keys.lend(b, t0 + 2s);
    EXPECT_TRUE(keys.expired(t0 + 2999ms).empty());
    EXPECT_EQ(keys.expired(t0 + 3s), (Returned{{ka->keycode, a}}));
    EXPECT_EQ(keys.lent(), 1u);
    EXPECT_EQ(keys.takeall(), (Returned{{kb->keycode, b}}));
    EXPECT_EQ(keys.lent(), 0u);
    EXPECT_TRUE(keys.takeall().empty());
}

TEST(BorrowedKeys, ALayoutThatTakesALentKeycodeKeepsIt) {
    BorrowedKeys keys(5s);
    keys.setspare({200, 201}, {});
    const auto ka = keys.lend(a, t0);
    const auto kb = keys.lend(b, t0);
    ASSERT_TRUE(ka && kb);
    // A new layout: a's keycode is a key of its own now, b's still carries b.
    keys.setspare({}, {kb->keycode});
    EXPECT_FALSE(keys.boundto(ka->keycode));
    EXPECT_EQ(keys.takeall(), (Returned{{kb->keycode, b}}));
}

TEST(BorrowedKeys, NoSpareKeycodeLendsNothing) {
    BorrowedKeys keys(5s);
    keys.setspare({}, {});
    EXPECT_FALSE(keys.canlend(a, t0));
    EXPECT_FALSE(keys.lend(a, t0));
}
