// Positions beyond the screen, as a file may hold them: the real program clicks at the
// nearest edge of the screen, never at a position wrapped round into the middle.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "support/actionsets.h"
#include "theprogram.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/xobserver.h"
#include "support/xwindow.h"

using namespace vantorello::testSupport;

TEST(ScreenEdge, PositionsOutsideTheScreenClickAtItsEdge) {
    Display* probe = XOpenDisplay(nullptr);
    ASSERT_NE(probe, nullptr);
    const int width = DisplayWidth(probe, DefaultScreen(probe));
    const int height = DisplayHeight(probe, DefaultScreen(probe));
    XCloseDisplay(probe);
    struct Case {
        int x, y;   // the slot's own position
        int ex, ey; // where the click lands
    } cases[] = {
        {66176, 66048, width - 1, height - 1}, // would wrap to the middle
        {2147483647, 2147483647, width - 1, height - 1},
        {-70000, -2147483647 - 1, 0, 0},
        {width + 5, 40, width - 1, 40},
        {30, -1, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        QTemporaryDir dir;
        // A receiver over the corner or edge where the click must land.
        XObserver target(std::min(std::max(c.ex - 50, 0), width - 100),
                         std::min(std::max(c.ey - 50, 0), height - 100), 100, 100);
        const std::string file = dir.filePath("set.vtl").toStdString();
        writeActionSet(file, {{1, "Left Click", c.x, c.y, 0, ""}});
        Program p = startProgram({"--autostart", file});
        const auto& seen = target.waitFor(
            [](const auto& e) {
                return std::any_of(e.begin(), e.end(),
                                   [](const auto& i) { return i.type == ButtonPress; });
            },
            4000);
        auto press = std::find_if(seen.begin(), seen.end(),
                                  [](const auto& i) { return i.type == ButtonPress; });
        ASSERT_NE(press, seen.end()) << "no click at the edge";
        EXPECT_EQ(press->rootX, c.ex);
        EXPECT_EQ(press->rootY, c.ey);
    }
}
