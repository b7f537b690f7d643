#include <gtest/gtest.h>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;

namespace {

struct Counter : DesktopListener {
    void mousedown(MouseButton) override {}
    void hotkey() override { ++hotkeys; }
    int hotkeys = 0;
};

void pressf6(Desktop& d) {
    d.keybd_event(VK_F6, 0x40, 0, 0);
    d.keybd_event(VK_F6, 0x40, KEYEVENTF_KEYUP, 0);
}

} // namespace

TEST(Win32Hotkey, F6AnywhereReachesTheListenerUntilUnregistered) {
    Win32Desktop d;
    Counter counter;
    d.setlistener(&counter);
    ASSERT_TRUE(d.registerhotkey(0));

    // A second holder of the key is refused, as another program would be.
    Win32Desktop second;
    EXPECT_FALSE(second.registerhotkey(0));

    pressf6(d);
    win32test::pumpuntil([&] { return counter.hotkeys > 0; }, 2000);
    EXPECT_EQ(counter.hotkeys, 1);

    d.unregisterhotkey();
    pressf6(d);
    win32test::pump(150);
    EXPECT_EQ(counter.hotkeys, 1);
}
