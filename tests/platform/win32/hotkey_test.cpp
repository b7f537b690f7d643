#include <gtest/gtest.h>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;

namespace {

struct Counter : DesktopListener {
    void capturedpress(MouseButton) override {}
    void hotkeypressed() override { ++hotkeys; }
    int hotkeys = 0;
};

void pressf6() {
    ::keybd_event(VK_F6, 0x40, 0, 0);
    ::keybd_event(VK_F6, 0x40, KEYEVENTF_KEYUP, 0);
}

} // namespace

TEST(Win32Hotkey, F6AnywhereReachesTheListenerUntilUnregistered) {
    Win32Desktop d;
    Counter counter;
    d.setlistener(&counter);
    ASSERT_TRUE(d.claimhotkey(0));

    // A second holder of the key is refused, as another program would be.
    Win32Desktop second;
    EXPECT_FALSE(second.claimhotkey(0));

    pressf6();
    testsupport::pumpuntil([&] { return counter.hotkeys > 0; }, 2000);
    EXPECT_EQ(counter.hotkeys, 1);

    d.releasehotkey();
    pressf6();
    testsupport::pump(150);
    EXPECT_EQ(counter.hotkeys, 1);
}
