// Positions the X protocol cannot carry, or beyond the screen: the pointer stops at the
// screen's edge instead of wrapping round.
#include <gtest/gtest.h>

#include <climits>

#include "platform/x11/x11desktop.h"
#include <X11/Xlib.h>

using namespace vantorello;

TEST(X11PointerEdge, PositionsBeyondTheScreenStopAtItsEdge) {
    Display* probe = XOpenDisplay(nullptr);
    ASSERT_NE(probe, nullptr);
    const int w = DisplayWidth(probe, DefaultScreen(probe));
    const int h = DisplayHeight(probe, DefaultScreen(probe));
    XCloseDisplay(probe);
    X11Desktop d;
    ASSERT_TRUE(d.ok()) << d.error();
    const struct {
        Point to, lands;
    } cases[] = {
        {{640, 512}, {640, 512}},
        {{66176, 66048}, {w - 1, h - 1}}, // 16 bits would make it (640, 512)
        {{INT_MAX, INT_MAX}, {w - 1, h - 1}},
        {{INT_MIN, INT_MIN}, {0, 0}},
        {{-1, 65535}, {0, h - 1}},
        {{32768, -32769}, {w - 1, 0}},
        {{w, h}, {w - 1, h - 1}},
        {{w - 1, 0}, {w - 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        ASSERT_TRUE(d.movePointer({10, 10}));
        ASSERT_TRUE(d.movePointer(c.to));
        Point p;
        ASSERT_TRUE(d.pointerPosition(p));
        EXPECT_EQ(p.x, c.lands.x);
        EXPECT_EQ(p.y, c.lands.y);
    }
}
