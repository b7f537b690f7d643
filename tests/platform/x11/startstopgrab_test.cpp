// A copy that holds F6 while another types: the press of F6 makes its grab take the keyboard
// until the release, and the typing copy waits that out instead of losing characters to it.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/typing.h"
#include "platform/x11/x11desktop.h"
#include "support/xobserver.h"

using namespace vantorello;
using testSupport::XObserver;

TEST(StartStopGrab, TextTypedWhileAnotherCopysF6IsHeldLosesNothing) {
    X11Desktop owner;
    ASSERT_TRUE(owner.claimHotkey(0, {}));
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    const std::string text = "the quick brown fox jumps over the lazy dog 0123456789";
    std::atomic<bool> finished{false};
    std::thread typist([&] {
        X11Desktop other;
        typeText(other, text);
        finished = true;
    });
    // The user presses F6 for a moment in the middle of the text.
    Display* dpy = observer.display();
    const KeyCode f6 = XKeysymToKeycode(dpy, XK_F6);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeKeyEvent(dpy, f6, True, CurrentTime);
    XFlush(dpy);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    XTestFakeKeyEvent(dpy, f6, False, CurrentTime);
    XFlush(dpy);
    while (!finished)
        observer.settle(50);
    typist.join();
    observer.waitFor([&](const auto&) { return observer.typed().size() >= text.size(); });
    EXPECT_EQ(observer.typed(), text);
    owner.releaseHotkey();
}
