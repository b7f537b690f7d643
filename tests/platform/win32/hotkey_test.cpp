#include <gtest/gtest.h>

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
    // Key repeat: presses without releases, then one release.
    for (int i = 0; i < 11; ++i) {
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
    d.releaseHotkey();
}
