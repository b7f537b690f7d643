/*
 * Moves the real pointer, and raises and lowers a real window, through Win32Desktop. Pointer
 * positions are read back through the same desktop object, while the topmost style and the
 * window's rectangle come straight from user32. The pointer stays where the last case put it.
 */
#include <gtest/gtest.h>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;

TEST(Win32Pointer, AMovedPointerIsReadBackWhereItWasPut) {
    Win32Desktop d;
    // The desktop must hold (1279, 1023), the last pixel of a 1280 by 1024 screen; a smaller one
    // would stop the move at its edge.
    for (const Point want : {Point{321, 234}, Point{0, 0}, Point{1279, 1023}, Point{640, 17}}) {
        ASSERT_TRUE(d.movePointer(want));
        Point got{-1, -1};
        ASSERT_TRUE(d.pointerPosition(got));
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
    }
}

TEST(Win32Pointer, PositionsBeyondTheDesktopStopAtItsEdge) {
    Win32Desktop d;
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1;
    const int bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1;
    // 66176 is 65536 + 640 and 66048 is 65536 + 512, so coordinates cut to 16 bits would land at
    // (640, 512), not in the corner.
    const struct {
        Point to, lands;
    } cases[] = {
        {{66176, 66048}, {right, bottom}},
        {{2147483647, 2147483647}, {right, bottom}},
        {{-2147483647 - 1, -70000}, {left, top}},
        {{right + 1, 40}, {right, 40}},
        {{30, top - 1}, {30, top}},
    };
    for (const auto& c : cases) {
        // Starting afresh keeps a move that does nothing from passing on the position the previous
        // case left.
        ASSERT_TRUE(d.movePointer({10, 10}));
        ASSERT_TRUE(d.movePointer(c.to));
        Point got{-1, -1};
        ASSERT_TRUE(d.pointerPosition(got));
        EXPECT_EQ(got.x, c.lands.x) << c.to.x << ", " << c.to.y;
        EXPECT_EQ(got.y, c.lands.y) << c.to.x << ", " << c.to.y;
    }
}

TEST(Win32Pointer, StayOnTopSetsAndClearsTopmostAndKeepsThePlace) {
    Win32Desktop d;
    HWND w = CreateWindowExW(0, L"STATIC", L"on top", WS_OVERLAPPEDWINDOW, 200, 150, 320, 240,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    testSupport::pump(50);
    RECT before;
    GetWindowRect(w, &before);
    const auto handle = reinterpret_cast<WindowHandle>(w);
    const auto topmost = [&] { return (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    EXPECT_FALSE(topmost());

    ASSERT_TRUE(d.setStayOnTop(handle, true));
    testSupport::pump(20);
    EXPECT_TRUE(topmost());
    RECT now;
    GetWindowRect(w, &now);
    EXPECT_TRUE(EqualRect(&before, &now));

    ASSERT_TRUE(d.setStayOnTop(handle, false));
    testSupport::pump(20);
    EXPECT_FALSE(topmost());
    GetWindowRect(w, &now);
    EXPECT_TRUE(EqualRect(&before, &now));
    DestroyWindow(w);
}
