#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;

namespace {

struct Counter : DesktopListener {
    void capturedPress(MouseButton) override {}
    void hotkeyPressed() override { ++hotkeys; }
    int hotkeys = 0;
};

void pressF6() {
    ::keybd_event(VK_F6, 0x40, 0, 0);
    ::keybd_event(VK_F6, 0x40, KEYEVENTF_KEYUP, 0);
}

// The modifiers go down first and up last, as a user's fingers do.
void pressWith(const std::vector<BYTE>& modifiers, BYTE key) {
    for (BYTE m : modifiers)
        ::keybd_event(m, 0, 0, 0);
    ::keybd_event(key, 0, 0, 0);
    ::keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        ::keybd_event(*m, 0, KEYEVENTF_KEYUP, 0);
}

KeyCombination keyOf(const char* text) {
    return *KeyCombination::fromText(text);
}

} // namespace

TEST(Win32Hotkey, F6AnywhereReachesTheListenerUntilUnregistered) {
    Win32Desktop d;
    Counter counter;
    d.setListener(&counter);
    ASSERT_TRUE(d.claimHotkey(0, {}));

    // A second holder of the key is refused, as another program would be.
    Win32Desktop second;
    EXPECT_FALSE(second.claimHotkey(0, {}));

    pressF6();
    testSupport::pumpUntil([&] { return counter.hotkeys > 0; }, 2000);
    EXPECT_EQ(counter.hotkeys, 1);

    d.releaseHotkey();
    pressF6();
    testSupport::pump(150);
    EXPECT_EQ(counter.hotkeys, 1);
}

TEST(Win32Hotkey, F6HeldDownCountsOnce) {
    Win32Desktop d;
    Counter counter;
    d.setListener(&counter);
    ASSERT_TRUE(d.claimHotkey(0, {}));
    // Key repeat: presses without releases, the first repeat after the keyboard's delay,
    // then one release.
    ::keybd_event(VK_F6, 0x40, 0, 0);
    testSupport::pump(300);
    for (int i = 0; i < 10; ++i) {
        ::keybd_event(VK_F6, 0x40, 0, 0);
        testSupport::pump(30);
    }
    ::keybd_event(VK_F6, 0x40, KEYEVENTF_KEYUP, 0);
    testSupport::pump(200);
    EXPECT_EQ(counter.hotkeys, 1);
    pressF6();
    testSupport::pumpUntil([&] { return counter.hotkeys > 1; }, 2000);
    EXPECT_EQ(counter.hotkeys, 2);
    // Two whole presses before any message is read, as a script sends them, are two.
    pressF6();
    pressF6();
    testSupport::pumpUntil([&] { return counter.hotkeys > 3; }, 2000);
    EXPECT_EQ(counter.hotkeys, 4);
    // A second press read while it is still down, its first one's release unseen, is one too.
    pressF6();
    ::keybd_event(VK_F6, 0x40, 0, 0);
    testSupport::pumpUntil([&] { return counter.hotkeys > 5; }, 2000);
    ::keybd_event(VK_F6, 0x40, KEYEVENTF_KEYUP, 0);
    testSupport::pump(100);
    EXPECT_EQ(counter.hotkeys, 6);
    d.releaseHotkey();
}

TEST(Win32Hotkey, AChosenKeyWithModifiersReplacesF6AndOneHeldElsewhereIsRefused) {
    Win32Desktop d;
    Counter counter;
    d.setListener(&counter);
    ASSERT_TRUE(d.claimHotkey(0, {}));
    ASSERT_TRUE(d.claimHotkey(0, keyOf("ctrl+alt+s")));

    pressWith({VK_CONTROL, VK_MENU}, 'S');
    testSupport::pumpUntil([&] { return counter.hotkeys > 0; }, 2000);
    EXPECT_EQ(counter.hotkeys, 1);
    // F6 is free again, and S without its modifiers is not the key.
    pressF6();
    pressWith({VK_CONTROL}, 'S');
    testSupport::pump(200);
    EXPECT_EQ(counter.hotkeys, 1);
    Win32Desktop other;
    EXPECT_TRUE(other.claimHotkey(0, {}));
    other.releaseHotkey();

    // Held by another program: refused, and the key held before still works.
    Win32Desktop holder;
    ASSERT_TRUE(holder.claimHotkey(0, keyOf("shift+F9")));
    EXPECT_FALSE(d.claimHotkey(0, keyOf("shift+F9")));
    pressWith({VK_CONTROL, VK_MENU}, 'S');
    testSupport::pumpUntil([&] { return counter.hotkeys > 1; }, 2000);
    EXPECT_EQ(counter.hotkeys, 2);

    // Keys Windows cannot register are refused the same way.
    EXPECT_FALSE(d.claimHotkey(0, keyOf("F30")));
    ASSERT_TRUE(d.claimHotkey(0, keyOf("super+Pause")));
    pressWith({VK_LWIN}, VK_PAUSE);
    testSupport::pumpUntil([&] { return counter.hotkeys > 2; }, 2000);
    EXPECT_EQ(counter.hotkeys, 3);
    d.releaseHotkey();
}

TEST(Win32Hotkey, AChosenKeyHeldDownCountsOnce) {
    Win32Desktop d;
    Counter counter;
    d.setListener(&counter);
    ASSERT_TRUE(d.claimHotkey(0, keyOf("ctrl+F11")));
    ::keybd_event(VK_CONTROL, 0, 0, 0);
    ::keybd_event(VK_F11, 0, 0, 0);
    testSupport::pump(300); // the keyboard's delay before the first repeat
    for (int i = 0; i < 7; ++i) {
        ::keybd_event(VK_F11, 0, 0, 0);
        testSupport::pump(30);
    }
    ::keybd_event(VK_F11, 0, KEYEVENTF_KEYUP, 0);
    ::keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    testSupport::pump(200);
    EXPECT_EQ(counter.hotkeys, 1);
    d.releaseHotkey();
}
