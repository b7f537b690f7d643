/*
 * Clicks through Win32Desktop at a ClickWindow and compares the button messages it recorded with
 * the expected ones, positions counted from the window's corner. Each test waits for the expected
 * number of messages, then pumps 50 ms more so that a surplus one shows up too.
 */
#include <gtest/gtest.h>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;
using testSupport::ButtonMessage;
using testSupport::ClickWindow;
using Messages = std::vector<ButtonMessage>;

TEST(Win32Clicks, EachButtonPressesAndReleasesAtThePointer) {
    Win32Desktop d;
    ClickWindow w(100, 100, 400, 300);
    struct Case {
        MouseButton button;
        int x, y;
        UINT down, up;
    };
    // Far apart, so that no two presses of one button make a double click.
    const Case cases[] = {{MouseButton::Left, 40, 30, WM_LBUTTONDOWN, WM_LBUTTONUP},
                          {MouseButton::Right, 200, 150, WM_RBUTTONDOWN, WM_RBUTTONUP},
                          {MouseButton::Middle, 350, 260, WM_MBUTTONDOWN, WM_MBUTTONUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testSupport::nameOf(c.down));
        // The cases share one window, so messages left from the last case would end the wait
        // early.
        w.buttons.clear();
        // Screen position is the window's corner plus the offset: the left case goes to 140, 130
        // and is reported as 40, 30.
        d.movePointer({100 + c.x, 100 + c.y});
        d.click(c.button);
        testSupport::pumpUntil([&] { return w.buttons.size() >= 2; }, 2000);
        testSupport::pump(50);
        EXPECT_EQ(w.buttons, (Messages{{c.down, c.x, c.y}, {c.up, c.x, c.y}}));
    }
}

TEST(Win32Clicks, TwoLeftClicksMakeADoubleClick) {
    Win32Desktop d;
    ClickWindow w(600, 500, 300, 200);
    d.movePointer({600 + 120, 500 + 80});
    d.click(MouseButton::Left);
    // No move in between: Windows turns a second press into a double click only if it is near the
    // first in time and place.
    d.click(MouseButton::Left);
    testSupport::pumpUntil([&] { return w.buttons.size() >= 4; }, 2000);
    testSupport::pump(50);
    EXPECT_EQ(w.buttons, (Messages{{WM_LBUTTONDOWN, 120, 80},
                                   {WM_LBUTTONUP, 120, 80},
                                   {WM_LBUTTONDBLCLK, 120, 80},
                                   {WM_LBUTTONUP, 120, 80}}));
}
