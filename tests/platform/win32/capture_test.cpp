#include <gtest/gtest.h>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;
using testSupport::ButtonMessage;
using testSupport::ClickWindow;
using Messages = std::vector<ButtonMessage>;

namespace {

// Behaves as the main window does with a captured press: reads the pointer and
// ends the capture.
struct Taker : DesktopListener {
    explicit Taker(Desktop& desktop) : d(desktop) {}
    void capturedPress(MouseButton button) override {
        Point p;
        d.pointerPosition(p);
        presses.push_back({button, p});
        d.endCapture();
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
    Win32Capture() { d.setListener(&taker); }
    // The main window, which arms the capture, and a window of another program elsewhere.
    Win32Desktop d;
    Taker taker{d};
    ClickWindow mainWindow{50, 50, 200, 150};
    ClickWindow other{400, 300, 300, 200};
    WindowHandle handle() const { return reinterpret_cast<WindowHandle>(mainWindow.hwnd); }
    void settle() {
        testSupport::pumpUntil([&] { return !taker.presses.empty(); }, 2000);
        testSupport::pump(100);
    }
};

} // namespace

TEST_F(Win32Capture, APressOverAnotherWindowGoesToTheListenerOnly) {
    d.movePointer({400 + 80, 300 + 90});
    ASSERT_TRUE(d.captureNextPress(handle()));
    EXPECT_EQ(GetCapture(), mainWindow.hwnd);
    d.click(MouseButton::Left);
    settle();
    ASSERT_EQ(taker.presses.size(), 1u);
    EXPECT_EQ(taker.presses[0].button, MouseButton::Left);
    EXPECT_EQ(taker.presses[0].at.x, 480);
    EXPECT_EQ(taker.presses[0].at.y, 390);
    EXPECT_EQ(other.buttons, Messages{});
    EXPECT_EQ(mainWindow.buttons, Messages{});
    EXPECT_EQ(GetCapture(), nullptr);

    // Captured once: the next click is an ordinary one again.
    d.click(MouseButton::Left);
    testSupport::pumpUntil([&] { return other.buttons.size() >= 2; }, 2000);
    testSupport::pump(50);
    EXPECT_EQ(taker.presses.size(), 1u);
    ASSERT_FALSE(other.buttons.empty());
    EXPECT_EQ(other.buttons.back(), (ButtonMessage{WM_LBUTTONUP, 80, 90}));
}

TEST_F(Win32Capture, TheReleaseAfterTheCaptureHasEndedIsSwallowedToo) {
    d.movePointer({400 + 150, 300 + 20});
    ASSERT_TRUE(d.captureNextPress(handle()));
    ::mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0); // the press alone
    settle();                                         // the listener has ended the capture by now
    ASSERT_EQ(taker.presses.size(), 1u);
    EXPECT_EQ(taker.presses[0].button, MouseButton::Right);
    EXPECT_EQ(taker.presses[0].at.x, 550);
    EXPECT_EQ(taker.presses[0].at.y, 320);
    ::mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    testSupport::pump(150);
    EXPECT_EQ(other.buttons, Messages{});

    d.click(MouseButton::Right);
    testSupport::pumpUntil([&] { return other.buttons.size() >= 2; }, 2000);
    EXPECT_EQ(other.buttons, (Messages{{WM_RBUTTONDOWN, 150, 20}, {WM_RBUTTONUP, 150, 20}}));
}

TEST_F(Win32Capture, APressOverTheMainWindowIsTakenTheSameWay) {
    d.movePointer({50 + 10, 50 + 10});
    ASSERT_TRUE(d.captureNextPress(handle()));
    d.click(MouseButton::Middle);
    settle();
    ASSERT_EQ(taker.presses.size(), 1u);
    EXPECT_EQ(taker.presses[0].button, MouseButton::Middle);
    EXPECT_EQ(mainWindow.buttons, Messages{});
}

TEST_F(Win32Capture, ReleasedBeforeAnyPressLeavesRoutingAsItWas) {
    ASSERT_TRUE(d.captureNextPress(handle()));
    d.endCapture();
    d.movePointer({400 + 30, 300 + 40});
    d.click(MouseButton::Left);
    testSupport::pumpUntil([&] { return other.buttons.size() >= 2; }, 2000);
    testSupport::pump(50);
    EXPECT_TRUE(taker.presses.empty());
    EXPECT_EQ(other.buttons, (Messages{{WM_LBUTTONDOWN, 30, 40}, {WM_LBUTTONUP, 30, 40}}));
}

// The place is the press's own, as the hook saw it: a pointer that moved on before the
// listener heard of the press does not move the position taken.
TEST_F(Win32Capture, ThePositionIsWhereThePressWasNotWhereThePointerWentAfter) {
    d.movePointer({400 + 60, 300 + 70});
    ASSERT_TRUE(d.captureNextPress(handle()));
    d.click(MouseButton::Left);
    d.movePointer({400 + 250, 300 + 170});
    settle();
    ASSERT_EQ(taker.presses.size(), 1u);
    EXPECT_EQ(taker.presses[0].at.x, 460);
    EXPECT_EQ(taker.presses[0].at.y, 370);
    // Outside the report the pointer is read as it is.
    Point now;
    ASSERT_TRUE(d.pointerPosition(now));
    EXPECT_EQ(now.x, 650);
    EXPECT_EQ(now.y, 470);
}

// Not ended by the listener, the capture takes each following press in turn, each at its
// own place, even when the second comes before the first was reported; once ended, the
// release still due is swallowed and the next press is an ordinary one.
TEST(Win32CaptureKept, EveryPressUntilTheEndGoesToTheListener) {
    struct Keeper : DesktopListener {
        explicit Keeper(Desktop& desktop) : d(desktop) {}
        void capturedPress(MouseButton button) override {
            Point p;
            d.pointerPosition(p);
            presses.push_back({button, p});
        }
        Desktop& d;
        std::vector<Taker::Press> presses;
    };
    Win32Desktop d;
    Keeper keeper{d};
    d.setListener(&keeper);
    ClickWindow mainWindow{50, 50, 200, 150};
    ClickWindow other{400, 300, 300, 200};
    ASSERT_TRUE(d.captureNextPress(reinterpret_cast<WindowHandle>(mainWindow.hwnd)));
    d.movePointer({400 + 10, 300 + 20});
    d.click(MouseButton::Left);
    d.movePointer({400 + 30, 300 + 40});
    d.click(MouseButton::Right);
    testSupport::pumpUntil([&] { return keeper.presses.size() >= 2; }, 2000);
    d.movePointer({400 + 50, 300 + 60});
    ::mouse_event(MOUSEEVENTF_MIDDLEDOWN, 0, 0, 0, 0);
    testSupport::pumpUntil([&] { return keeper.presses.size() >= 3; }, 2000);
    d.endCapture();
    ::mouse_event(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, 0);
    testSupport::pump(150);
    ASSERT_EQ(keeper.presses.size(), 3u);
    EXPECT_EQ(keeper.presses[0].button, MouseButton::Left);
    EXPECT_EQ(keeper.presses[0].at.x, 410);
    EXPECT_EQ(keeper.presses[0].at.y, 320);
    EXPECT_EQ(keeper.presses[1].button, MouseButton::Right);
    EXPECT_EQ(keeper.presses[1].at.x, 430);
    EXPECT_EQ(keeper.presses[1].at.y, 340);
    EXPECT_EQ(keeper.presses[2].button, MouseButton::Middle);
    EXPECT_EQ(keeper.presses[2].at.x, 450);
    EXPECT_EQ(other.buttons, Messages{});

    d.click(MouseButton::Left);
    testSupport::pumpUntil([&] { return other.buttons.size() >= 2; }, 2000);
    EXPECT_EQ(other.buttons, (Messages{{WM_LBUTTONDOWN, 50, 60}, {WM_LBUTTONUP, 50, 60}}));
    EXPECT_EQ(keeper.presses.size(), 3u);
}
