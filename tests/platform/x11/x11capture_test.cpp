/*
 * Checks how X11Desktop takes input away from other clients: the pointer for one press, and a key
 * for the hotkey. Input is injected over another connection, the listener records what the desktop
 * reports while pumpFor handles its events, and an XObserver window shows what still reaches an
 * ordinary client. Requests on different connections have no order between them, so a grab or lock
 * changed on one is followed by XSync before the desktop is tried.
 */
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <initializer_list>
#include <iterator>
#include <thread>

#include "platform/x11/x11desktop.h"
#include "support/xobserver.h"
#include "support/xwindow.h"

using namespace vantorello;
using testSupport::XObserver;

namespace {

// Ends the capture from inside the press, as the main window does.
struct Listener : DesktopListener {
    // Must be set before a capture can deliver a press, since capturedPress calls through it; the
    // hotkey tests start no capture and leave it null.
    Desktop* desktop = nullptr;
    std::vector<MouseButton> presses;
    int hotkeys = 0;
    void capturedPress(MouseButton b) override {
        presses.push_back(b);
        desktop->endCapture();
    }
    void hotkeyPressed() override { ++hotkeys; }
};

// Pumps for the whole time instead of returning at the first event, so that a second, unwanted
// notice is also counted before the caller compares.
void pumpFor(Desktop& d, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        d.pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

TEST(X11Capture, TheNextPressAnywhereEndsItAndTheWindowBelowSeesNothing) {
    X11Desktop app, injector;
    Listener listener;
    listener.desktop = &app;
    app.setListener(&listener);
    XObserver other(200, 200, 300, 200);
    Display* dpy = other.display();

    ASSERT_TRUE(app.captureNextPress(1));
    // The point lies inside the observer's window, which spans 200 to 500 by 200 to 400, so an
    // uncaptured press would land there.
    injector.movePointer({260, 250});
    testSupport::button(dpy, Button3, true);
    pumpFor(app, 150);
    // The listener ended the capture at the press, yet the release that follows must not reach the
    // window below either.
    testSupport::button(dpy, Button3, false);
    pumpFor(app, 150);

    ASSERT_EQ(listener.presses.size(), 1u);
    EXPECT_EQ(listener.presses[0], MouseButton::Right);
    EXPECT_TRUE(other.settle(200).empty());

    // Routing is back to normal afterwards.
    injector.click(MouseButton::Left);
    EXPECT_EQ(other.waitFor([](const auto& e) { return e.size() >= 2; }).size(), 2u);
    pumpFor(app, 50);
    EXPECT_EQ(listener.presses.size(), 1u);
}

TEST(X11Capture, FailsWhenAnotherClientHoldsThePointer) {
    X11Desktop app;
    XObserver holder(0, 0, 50, 50);
    // An active pointer grab belongs to one client at a time, so the desktop's own attempt must
    // fail while this one stands.
    ASSERT_EQ(XGrabPointer(holder.display(), holder.window(), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    XSync(holder.display(), False);
    EXPECT_FALSE(app.captureNextPress(1));
    XUngrabPointer(holder.display(), CurrentTime);
    XSync(holder.display(), False);
    EXPECT_TRUE(app.captureNextPress(1));
    app.endCapture();
    EXPECT_TRUE(app.captureNextPress(1)); // given back, it can be taken again
    app.endCapture();
}

TEST(X11HotKey, F6ReachesTheProgramWhicheverWindowHasTheFocus) {
    X11Desktop app;
    Listener listener;
    app.setListener(&listener);
    ASSERT_TRUE(app.claimHotkey(0, {}));
    XObserver focused(100, 100, 200, 200);
    focused.focus();
    Display* dpy = focused.display();

    testSupport::key(dpy, "F6", true);
    testSupport::key(dpy, "F6", false);
    pumpFor(app, 150);
    EXPECT_EQ(listener.hotkeys, 1);
    testSupport::key(dpy, "F6", true);
    testSupport::key(dpy, "F6", false);
    pumpFor(app, 150);
    EXPECT_EQ(listener.hotkeys, 2);
    EXPECT_TRUE(focused.settle(50).empty());

    // Held long enough to repeat, it still counts once.
    testSupport::key(dpy, "F6", true);
    pumpFor(app, 1200);
    testSupport::key(dpy, "F6", false);
    pumpFor(app, 100);
    EXPECT_EQ(listener.hotkeys, 3);

    app.releaseHotkey();
    testSupport::key(dpy, "F6", true);
    testSupport::key(dpy, "F6", false);
    pumpFor(app, 100);
    EXPECT_EQ(listener.hotkeys, 3);
    EXPECT_FALSE(focused.settle(100).empty()); // the key goes to the focused window again
}

// A chosen key with modifiers counts under every Lock and Num Lock state, the same key
// without them does not, and it replaces F6; one that another client holds is refused and
// the key held before stays.
TEST(X11HotKey, AChosenKeyWithModifiersReplacesF6UnderEveryLockState) {
    X11Desktop app;
    Listener listener;
    app.setListener(&listener);
    ASSERT_TRUE(app.claimHotkey(0, {}));
    ASSERT_TRUE(app.claimHotkey(0, *KeyCombination::fromText("ctrl+alt+s")));
    XObserver focused(100, 100, 200, 200);
    focused.focus();
    Display* dpy = focused.display();
    auto press = [&](std::initializer_list<const char*> keys) {
        // Keys go down in the given order and up in reverse, so s is pressed and released while
        // Control and Alt are still held.
        for (const char* k : keys)
            testSupport::key(dpy, k, true);
        for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
            testSupport::key(dpy, *k, false);
        pumpFor(app, 150);
    };
    // X counts the locks as modifiers and matches a key grab against the exact state, so a grab
    // for Control and Alt alone misses the key once a lock is on.
    const unsigned int lockStates[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
    int expected = 0;
    for (unsigned int locked : lockStates) {
        SCOPED_TRACE(locked);
        // The first mask names the bits to change and the second their new state, so each pass
        // also clears the lock of the pass before.
        XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask | Mod2Mask, locked);
        XSync(dpy, False);
        press({"Control_L", "Alt_L", "s"});
        EXPECT_EQ(listener.hotkeys, ++expected);
        press({"Control_L", "s"});
        press({"F6"});
        EXPECT_EQ(listener.hotkeys, expected) << "not the chosen key";
    }
    XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask | Mod2Mask, 0);
    XSync(dpy, False);

    XObserver other(0, 0, 10, 10);
    XGrabKey(other.display(), XKeysymToKeycode(dpy, XK_Pause), ShiftMask,
             DefaultRootWindow(other.display()), False, GrabModeAsync, GrabModeAsync);
    XSync(other.display(), False);
    EXPECT_FALSE(app.claimHotkey(0, *KeyCombination::fromText("shift+Pause")));
    press({"Control_L", "Alt_L", "s"});
    EXPECT_EQ(listener.hotkeys, ++expected) << "the key held before stays";
    // F6 was given back when the chosen key came: another client may take it.
    X11Desktop second;
    EXPECT_TRUE(second.claimHotkey(0, {}));
    app.releaseHotkey();
}

TEST(X11HotKey, TakenByAnotherClientIsReportedNotFatal) {
    XObserver other(0, 0, 10, 10);
    Display* dpy = other.display();
    // A second client's grab of the same key and modifiers draws a BadAccess error, which Xlib's
    // default handler answers by ending the process; the claim has to return false instead.
    XGrabKey(dpy, XKeysymToKeycode(dpy, XK_F6), 0, DefaultRootWindow(dpy), False, GrabModeAsync,
             GrabModeAsync);
    XSync(dpy, False);
    X11Desktop app;
    EXPECT_FALSE(app.claimHotkey(0, {}));
    Point p;
    EXPECT_TRUE(app.pointerPosition(p)); // the connection is still fine
}
