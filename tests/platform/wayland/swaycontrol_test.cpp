// The global key and the window above the others through sway's IPC, on the private headless
// sway the test command starts, with F6 pressed on a keyboard of the test's own; the user's
// own bindings in configurations the tests write and sway reads again.
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "childprocess.h"
#include "configfolder.h"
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

// Reads the control's news until what has come satisfies the test; all that came.
SwayControl::HotkeyNews waitNews(SwayControl& control,
                                 const std::function<bool(const SwayControl::HotkeyNews&)>& test,
                                 int ms = patience) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    SwayControl::HotkeyNews all;
    while (!test(all)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || control.eventSource() < 0)
            break;
        pollfd p{control.eventSource(), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
        const SwayControl::HotkeyNews news = control.takeHotkeyNews();
        all.presses += news.presses;
        all.reloaded = all.reloaded || news.reloaded;
        all.lost = all.lost || news.lost;
        all.regained = all.regained || news.regained;
    }
    return all;
}

bool reloaded(const SwayControl::HotkeyNews& n) {
    return n.reloaded;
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

TEST(SwayControl, AKeyTheUsersConfigurationBindsIsLeftToIt) {
    FunctionKey key;
    ASSERT_TRUE(key.ok());
    BindingRuns runs;
    ASSERT_TRUE(runs.ok());
    ConfigFolder files;
    files.write("config.d/50-keys.conf", "bindsym F6 nop user-f6\n");
    files.write("config.d/10-other.conf", "bindsym F7 nop user-f7\n");
    files.write("nested/first.conf", "include deeper/second.conf\n");
    files.write("nested/deeper/second.conf", "bindsym F6 nop user-f6\n");
    // Relative includes start from the main file's folder.
    const std::string relative = "vantorello-test-keys";
    const struct {
        std::string lines;
        const char* mode;
    } cases[] = {
        {"bindsym F6 nop user-f6\n", "default"},
        {"include " + files.path("config.d/*") + "\n", "default"},
        {"include " + relative + "/*.conf\n", "default"},
        // sway's home is the main file's folder here.
        {"include ~/" + relative + "/user.conf\n", "default"},
        // An included file's own include starts from its folder.
        {"include " + files.path("nested/first.conf") + "\n", "default"},
        {"set $start F6\nbindsym --no-repeat $start nop user-f6\n", "default"},
        {"set $base F6\nset $start $base\nbindsym $start nop user-f6\n", "default"},
        {"bindcode 72 nop user-f6\n", "default"},
        {"bindsym {\n    F5 nop user-f5\n    F6 nop user-f6\n}\n", "default"},
        {"bindsym --no-repeat \\\n    F6 nop user-f6\n", "default"},
        {"mode \"keys\" bindsym F6 nop user-f6\n", "keys"},
        {"mode \"keys\" {\n    bindsym F6 nop user-f6\n    bindsym Escape mode default\n}\n",
         "keys"},
    };
    UserConfig config("");
    ASSERT_TRUE(config.ok());
    const std::filesystem::path relativeFolder = config.folder() + "/" + relative;
    std::filesystem::create_directory(relativeFolder);
    std::ofstream(relativeFolder / "user.conf") << "bindsym F6 nop user-f6\n";
    for (const auto& c : cases) {
        ASSERT_TRUE(config.change(c.lines)) << c.lines;
        {
            SwayControl control;
            ASSERT_TRUE(control.open(SwayIpc::sessionSocket()));
            EXPECT_FALSE(control.bindHotkey()) << "bound over the user's F6 in:\n" << c.lines;
        }
        // The control is gone, and gave back nothing that was not its own.
        ASSERT_TRUE(swayCommand(std::string("mode \"") + c.mode + "\""));
        key.press();
        EXPECT_TRUE(runs.wait("nop user-f6")) << "the user's F6 is lost in:\n" << c.lines;
        ASSERT_TRUE(swayCommand("mode default"));
    }
    std::filesystem::remove_all(relativeFolder);
}

TEST(SwayControl, TheKeyIsBoundInTheDefaultModeWhateverModeTheUserIsIn) {
    FunctionKey key;
    ASSERT_TRUE(key.ok());
    UserConfig config("mode \"keys\" {\n    bindsym Escape mode default\n}\n");
    ASSERT_TRUE(config.ok());
    ASSERT_TRUE(swayCommand("mode keys"));
    SwayControl control;
    ASSERT_TRUE(control.open(SwayIpc::sessionSocket()));
    ASSERT_TRUE(control.bindHotkey());
    ASSERT_TRUE(swayCommand("mode default"));
    key.press();
    EXPECT_EQ(waitPresses(control, 1), 1);
    ASSERT_TRUE(swayCommand("mode keys"));
    control.unbindHotkey();
    ASSERT_TRUE(swayCommand("mode default"));
    ASSERT_TRUE(control.bindHotkey()) << "given back in the default mode, free again there";
    key.press();
    EXPECT_EQ(waitPresses(control, 1), 1);
}

TEST(SwayControl, AReloadBindsTheKeyAgainOrSaysOnceThatTheUserHasIt) {
    FunctionKey key;
    ASSERT_TRUE(key.ok());
    BindingRuns runs;
    ASSERT_TRUE(runs.ok());
    UserConfig config("");
    ASSERT_TRUE(config.ok());
    SwayControl control;
    ASSERT_TRUE(control.open(SwayIpc::sessionSocket()));
    ASSERT_TRUE(control.bindHotkey());

    // swaymsg reload, as $mod+Shift+c does it: the key is bound again.
    ASSERT_TRUE(swayCommand("reload"));
    SwayControl::HotkeyNews news = waitNews(control, reloaded);
    EXPECT_TRUE(news.reloaded);
    EXPECT_FALSE(news.lost);
    key.press();
    EXPECT_EQ(waitPresses(control, 1), 1) << "F6 dead after a reload";

    // The configuration read again binds F6 now: said once, and F6 is the user's.
    ASSERT_TRUE(config.change("bindsym F6 nop user-f6\n"));
    news = waitNews(control, reloaded);
    EXPECT_TRUE(news.lost);
    ASSERT_TRUE(swayCommand("reload"));
    news = waitNews(control, reloaded);
    EXPECT_TRUE(news.reloaded);
    EXPECT_FALSE(news.lost) << "said a second time";
    key.press();
    EXPECT_TRUE(runs.wait("nop user-f6"));

    // Free again after the next reload: taken back.
    ASSERT_TRUE(config.change(""));
    news = waitNews(control, reloaded);
    EXPECT_TRUE(news.regained);
    key.press();
    EXPECT_EQ(waitPresses(control, 1), 1);

    // Lost once more, and then given up: the user's binding stays.
    ASSERT_TRUE(config.change("bindsym F6 nop user-f6\n"));
    EXPECT_TRUE(waitNews(control, reloaded).lost);
    control.unbindHotkey();
    key.press();
    EXPECT_TRUE(runs.wait("nop user-f6")) << "the user's F6 was unbound";
}

TEST(SwayControl, AChosenKeyIsBoundWithItsModifiersAndLookedForHoweverTheUserWritesIt) {
    using K = FunctionKey;
    FunctionKey key;
    ASSERT_TRUE(key.ok());
    BindingRuns runs;
    ASSERT_TRUE(runs.ok());
    UserConfig config("set $mod Mod4\nbindsym $mod+F7 nop user-super-f7\n"
                      "bindcode Control+73 nop user-control-f7\n");
    ASSERT_TRUE(config.ok());
    SwayControl control;
    ASSERT_TRUE(control.open(SwayIpc::sessionSocket()));
    EXPECT_FALSE(control.bindHotkey("Mod4+F7"));
    EXPECT_FALSE(control.bindHotkey("Ctrl+F7")) << "a bindcode of the same key";
    ASSERT_TRUE(control.bindHotkey("Mod4+Shift+F7"));
    key.press(K::F7, {K::Super, K::Shift});
    EXPECT_EQ(waitPresses(control, 1), 1);
    key.press(K::F7, {K::Super});
    EXPECT_TRUE(runs.wait("nop user-super-f7")) << "the user's own key, modifiers apart";
    // A refused key leaves the one held; a new one takes its place.
    EXPECT_FALSE(control.bindHotkey("Super+F7"));
    key.press(K::F7, {K::Super, K::Shift});
    EXPECT_EQ(waitPresses(control, 1), 1);
    ASSERT_TRUE(control.bindHotkey("Mod1+Ctrl+F6"));
    key.press(K::F6, {K::Alt, K::Control});
    EXPECT_EQ(waitPresses(control, 1), 1);
    control.unbindHotkey();
    key.press(K::F7, {K::Control});
    EXPECT_TRUE(runs.wait("nop user-control-f7"));
}

TEST(SwayControl, ASecondCopyIsRefusedAndTheFirstKeepsTheKey) {
    FunctionKey key;
    ASSERT_TRUE(key.ok());
    SwayControl first;
    ASSERT_TRUE(first.open(SwayIpc::sessionSocket()));
    ASSERT_TRUE(first.bindHotkey());
    {
        SwayControl second;
        ASSERT_TRUE(second.open(SwayIpc::sessionSocket()));
        EXPECT_FALSE(second.bindHotkey()) << "took F6 from the first";
    }
    key.press();
    EXPECT_EQ(waitPresses(first, 1), 1) << "the second gave back the first's F6";
    // Once the first lets go, the key is free for another.
    first.unbindHotkey();
    SwayControl third;
    ASSERT_TRUE(third.open(SwayIpc::sessionSocket()));
    EXPECT_TRUE(third.bindHotkey());
    key.press();
    EXPECT_EQ(waitPresses(third, 1), 1);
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
