#include <gtest/gtest.h>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;
using win32test::ButtonMessage;
using win32test::ClickWindow;
using Messages = std::vector<ButtonMessage>;

namespace {

// Behaves as the main window's MouseDown does during a capture: reads the pointer and
// ends the capture.
struct Taker : DesktopListener {
    explicit Taker(Desktop& desktop) : d(desktop) {}
    void mousedown(MouseButton button) override {
        Point p;
        d.GetCursorPos(p);
        presses.push_back({button, p});
        d.ReleaseCapture();
    }
    struct Press {
        MouseButton button;
        Point at;
    };
    Desktop& d;
    std::vector<Press> presses;
};

class Win32Capture : public ::testing::Test {
  protected:
    Win32Capture() { d.setlistener(&taker); }
    // The main window, which arms the capture, and a window of another program elsewhere.
    Win32Desktop d;
    Taker taker{d};
    ClickWindow mainwindow{50, 50, 200, 150};
    ClickWindow other{400, 300, 300, 200};
    WindowHandle handle() const { return reinterpret_cast<WindowHandle>(mainwindow.hwnd); }
    void settle() {
        win32test::pumpuntil([&] { return !taker.presses.empty(); }, 2000);
        win32test::pump(100);
    }
};

} // namespace

TEST_F(Win32Capture, APressOverAnotherWindowGoesToTheListenerOnly) {
    d.SetCursorPos(400 + 80, 300 + 90);
    ASSERT_TRUE(d.SetCapture(handle()));
    EXPECT_EQ(GetCapture(), mainwindow.hwnd);
    d.mouse_event(6, 0, 0, 0, 0);
    settle();
    ASSERT_EQ(taker.presses.size(), 1u);
    EXPECT_EQ(taker.presses[0].button, MouseButton::Left);
    EXPECT_EQ(taker.presses[0].at.x, 480);
    EXPECT_EQ(taker.presses[0].at.y, 390);
    EXPECT_EQ(other.buttons, Messages{});
    EXPECT_EQ(mainwindow.buttons, Messages{});
    EXPECT_EQ(GetCapture(), nullptr);

    // Captured once: the next click is an ordinary one again.
    d.mouse_event(6, 0, 0, 0, 0);
    win32test::pumpuntil([&] { return other.buttons.size() >= 2; }, 2000);
    win32test::pump(50);
    EXPECT_EQ(taker.presses.size(), 1u);
    ASSERT_FALSE(other.buttons.empty());
    EXPECT_EQ(other.buttons.back(), (ButtonMessage{WM_LBUTTONUP, 80, 90}));
}

TEST_F(Win32Capture, TheReleaseAfterTheCaptureHasEndedIsSwallowedToo) {
    d.SetCursorPos(400 + 150, 300 + 20);
    ASSERT_TRUE(d.SetCapture(handle()));
    d.mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    settle(); // the listener has ended the capture by now
    ASSERT_EQ(taker.presses.size(), 1u);
    EXPECT_EQ(taker.presses[0].button, MouseButton::Right);
    EXPECT_EQ(taker.presses[0].at.x, 550);
    EXPECT_EQ(taker.presses[0].at.y, 320);
    d.mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    win32test::pump(150);
    EXPECT_EQ(other.buttons, Messages{});

    d.mouse_event(24, 0, 0, 0, 0);
    win32test::pumpuntil([&] { return other.buttons.size() >= 2; }, 2000);
    EXPECT_EQ(other.buttons, (Messages{{WM_RBUTTONDOWN, 150, 20}, {WM_RBUTTONUP, 150, 20}}));
}

TEST_F(Win32Capture, APressOverTheMainWindowIsTakenTheSameWay) {
    d.SetCursorPos(50 + 10, 50 + 10);
    ASSERT_TRUE(d.SetCapture(handle()));
    d.mouse_event(96, 0, 0, 0, 0);
    settle();
    ASSERT_EQ(taker.presses.size(), 1u);
    EXPECT_EQ(taker.presses[0].button, MouseButton::Middle);
    EXPECT_EQ(mainwindow.buttons, Messages{});
}

TEST_F(Win32Capture, ReleasedBeforeAnyPressLeavesRoutingAsItWas) {
    ASSERT_TRUE(d.SetCapture(handle()));
    ASSERT_TRUE(d.ReleaseCapture());
    d.SetCursorPos(400 + 30, 300 + 40);
    d.mouse_event(6, 0, 0, 0, 0);
    win32test::pumpuntil([&] { return other.buttons.size() >= 2; }, 2000);
    win32test::pump(50);
    EXPECT_TRUE(taker.presses.empty());
    EXPECT_EQ(other.buttons, (Messages{{WM_LBUTTONDOWN, 30, 40}, {WM_LBUTTONUP, 30, 40}}));
}
