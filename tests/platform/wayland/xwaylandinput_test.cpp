// Clicks alternating between a native Wayland window and an X11 window under XWayland, on
// the private headless sway that the test command starts with XWayland: every press reaches
// the window it was meant for, at the place it was meant for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "childprocess.h"
#include "platform/wayland/waylandinput.h"
#include "receiverwindow.h"
#include "support/xobserver.h"
#include "swaytree.h"

namespace vantorello::waylandTest {
namespace {

using wayland::WaylandInput;

// The native window on the left, the X11 one on the right.
constexpr int nativeX = 0, nativeY = 0, xWindowX = 700, xWindowY = 0, width = 500, height = 400;

TEST(XWaylandInput, PressesAlternatingWithANativeWindowArriveWhereMeant) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through tools/with-sway.sh -x";
    WaylandInput input;
    ASSERT_TRUE(input.connect()) << input.error();
    testSupport::XObserver observer(0, 0, width, height);
    SwayWindow nativeWindow;
    auto receiver = startReceiver({"receiver"}, nativeWindow);
    ASSERT_TRUE(receiver);
    // A frame drawn at the tiled size can set a floating size back, so both places are asked
    // for until both hold at once.
    const std::string size = ", resize set " + std::to_string(width) + " " + std::to_string(height);
    const auto placing = [&](const char* criteria, int x, int y) {
        return std::string(criteria) + " floating enable" + size + ", move position " +
               std::to_string(x) + " " + std::to_string(y);
    };
    const auto placed = [&] {
        int good = 0;
        for (const SwayWindow& w : swayWindows())
            if (w.rect.width == width && w.rect.height == height &&
                ((w.pid == receiver->pid() && w.rect.x == nativeX && w.rect.y == nativeY) ||
                 (w.name == "input observer" && w.rect.x == xWindowX && w.rect.y == xWindowY)))
                ++good;
        return good == 2;
    };
    for (int tries = 0; tries < 50 && !placed(); ++tries) {
        swayCommand(placing("[shell=\"xwayland\"]", xWindowX, xWindowY));
        swayCommand(
            placing(("[pid=" + std::to_string(receiver->pid()) + "]").c_str(), nativeX, nativeY));
        observer.settle(300);
    }
    ASSERT_TRUE(placed()) << "the windows were not placed";

    // The pointer enters the native window first, as the program's first move does.
    const int nativeCentreX = nativeX + width / 2, nativeCentreY = nativeY + height / 2;
    input.movePointer(nativeCentreX, nativeCentreY);
    ASSERT_GE(receiver->waitLine("pointer in"), 0);

    int nativePresses = 0, xPresses = 0;
    constexpr int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const std::size_t from = receiver->lines().size();
        input.movePointer(nativeCentreX, nativeCentreY);
        input.click(wayland::leftButton);
        const std::string press =
            "press left " + std::to_string(width / 2) + " " + std::to_string(height / 2);
        if (receiver->waitLine(press, 3000, from) >= 0)
            ++nativePresses;

        observer.clear();
        const int x = xWindowX + 100, y = xWindowY + 100 + 20 * round;
        input.movePointer(x, y);
        input.click(wayland::leftButton);
        input.sync();
        const auto pressed = [](const std::vector<testSupport::XInput>& all) {
            return std::any_of(all.begin(), all.end(),
                               [](const auto& e) { return e.type == ButtonPress; });
        };
        const auto& seen = observer.waitFor(pressed, 3000);
        const auto at = std::find_if(seen.begin(), seen.end(),
                                     [](const auto& e) { return e.type == ButtonPress; });
        if (at != seen.end()) {
            EXPECT_EQ(at->rootX, x);
            EXPECT_EQ(at->rootY, y);
            ++xPresses;
        }
    }
    EXPECT_EQ(nativePresses, rounds);
    EXPECT_EQ(xPresses, rounds);
}

} // namespace
} // namespace vantorello::waylandTest
