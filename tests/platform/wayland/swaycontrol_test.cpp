// The global key and the window above the others through sway's IPC, on the private headless
// sway the test command starts, with F6 pressed on a keyboard of the test's own.
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <thread>

#include "childprocess.h"
#include "functionkey.h"
#include "platform/wayland/swaycontrol.h"
#include "receiverwindow.h"
#include "swaytree.h"

namespace vantorello::waylandTest {
namespace {

using wayland::SwayControl;
using wayland::SwayIpc;

constexpr long blue = 0x0000ff;
constexpr long magenta = 0xff00ff;

// Reads the control's events until the count of presses reaches want.
int waitPresses(SwayControl& control, int want, int ms = patience) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int presses = 0;
    while (presses < want) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{control.eventSource(), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
        presses += control.takeHotkeyPresses();
    }
    return presses;
}

TEST(SwayControl, F6IsReportedAndTheFocusedWindowNeverSeesIt) {
    // The keyboard first: a window that comes later takes it up as it starts.
    FunctionKey key;
    ASSERT_TRUE(key.ok());
    SwayWindow window;
    auto receiver = startReceiver({"focused", "#ff00ff"}, window);
    ASSERT_TRUE(receiver);
    ASSERT_TRUE(swayCommand("[pid=" + std::to_string(receiver->pid()) + "] focus"));
    ASSERT_GE(receiver->waitLine("focus in"), 0);

    SwayControl control;
    ASSERT_TRUE(control.open(SwayIpc::sessionSocket()));
    ASSERT_TRUE(control.bindHotkey());
    EXPECT_TRUE(control.bindHotkey()) << "a second call keeps the binding";
    for (int round = 1; round <= 3; ++round) {
        key.press();
        EXPECT_EQ(waitPresses(control, 1), 1) << "press " << round;
    }
    // Given back, the key reaches the window again: the first F6 it ever sees.
    control.unbindHotkey();
    EXPECT_EQ(control.eventSource(), -1);
    key.press();
    const int at = receiver->waitLine("key F6");
    ASSERT_GE(at, 0) << "F6 still held after it was given back";
    for (int i = 0; i < at; ++i)
        EXPECT_NE(receiver->lines()[static_cast<std::size_t>(i)], "key F6");
    // And it can be taken again.
    ASSERT_TRUE(control.bindHotkey());
    key.press();
    EXPECT_EQ(waitPresses(control, 1), 1);
}

TEST(SwayControl, StayOnTopKeepsTheWindowAboveAFocusedOneOnEveryWorkspace) {
    SwayWindow ours, other;
    auto top = startReceiver({"ours", "#0000ff"}, ours);
    ASSERT_TRUE(top);
    auto below = startReceiver({"other", "#ff00ff"}, other);
    ASSERT_TRUE(below);
    const long long pid = top->pid();

    SwayControl control;
    ASSERT_TRUE(control.open(SwayIpc::sessionSocket()));
    ASSERT_TRUE(control.setStayOnTop(true, pid));
    ASSERT_TRUE(waitWindow(pid, ours, [](const SwayWindow& w) { return w.floating && w.sticky; }));
    // The other window takes the focus and the whole screen behind ours.
    ASSERT_TRUE(swayCommand("[pid=" + std::to_string(below->pid()) + "] focus"));
    ASSERT_TRUE(waitWindow(below->pid(), other, [](const SwayWindow& w) { return w.focused; }));
    const int cx = ours.rect.x + ours.rect.width / 2, cy = ours.rect.y + ours.rect.height / 2;
    ASSERT_TRUE(other.rect.contains(cx, cy)) << "the other window should lie under ours";
    // Each window shows at its new place with a later frame: first the other one, behind,
    // then ours above it.
    EXPECT_TRUE(waitPixel(other.rect.x + 2, other.rect.y + 2, magenta));
    EXPECT_TRUE(waitPixel(cx, cy, blue));
    // On another workspace it is still there.
    // On another workspace, once the other window has gone from the screen, ours is still
    // there.
    ASSERT_TRUE(swayCommand("workspace vantorello-other"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
    while (pixelAt(other.rect.x + 2, other.rect.y + 2) == magenta &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(pixelAt(other.rect.x + 2, other.rect.y + 2), magenta);
    EXPECT_EQ(pixelAt(cx, cy), blue);
    ASSERT_TRUE(swayCommand("workspace 1"));

    ASSERT_TRUE(control.setStayOnTop(false, pid));
    ASSERT_TRUE(waitWindow(pid, ours, [](const SwayWindow& w) { return !w.floating && !w.sticky; }))
        << "back to the tiled window it was";
    EXPECT_FALSE(control.setStayOnTop(true, 999999)) << "no window of that process";
}

} // namespace
} // namespace vantorello::waylandTest
