// A copy that holds the start/stop key while another types: the press of the key makes its
// grab take the keyboard until the release, and the typing copy waits that out instead of
// losing characters to it. F6, and a key chosen in its place that both copies asked for.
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

TEST(StartStopGrab, TextTypedWhileAnotherCopysKeyIsHeldLosesNothing) {
    for (const char* chosen : {"F6", "F9"}) {
        SCOPED_TRACE(chosen);
        const KeyCombination key = *KeyCombination::fromText(chosen);
        X11Desktop owner;
        ASSERT_TRUE(owner.claimHotkey(0, key));
        XObserver observer(50, 50, 300, 200);
        observer.focus();
        const std::string text = "the quick brown fox jumps over the lazy dog 0123456789";
        std::atomic<bool> finished{false};
        std::atomic<bool> refused{false};
        std::atomic<bool> asked{false};
        std::thread typist([&] {
            X11Desktop other;
            // F6 is watched without asking; a chosen key once the copy asked for it.
            if (!key.isDefault())
                refused = !other.claimHotkey(0, key);
            asked = true;
            typeText(other, text);
            finished = true;
        });
        while (!asked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!key.isDefault()) {
            EXPECT_TRUE(refused) << "the owner holds it";
        }
        // The user presses the key for a moment in the middle of the text, as a character has
        // just come: a press timed by the clock alone keeps step with the characters' pauses
        // and can come between the typist's look at the key and its next character, which
        // no looking can close.
        Display* dpy = observer.display();
        const KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(key.keyName().c_str()));
        observer.waitFor([&](const auto&) { return observer.typed().size() >= 15; });
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XFlush(dpy);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        XFlush(dpy);
        while (!finished)
            observer.settle(50);
        typist.join();
        observer.waitFor([&](const auto&) { return observer.typed().size() >= text.size(); });
        EXPECT_EQ(observer.typed(), text);
        owner.releaseHotkey();
    }
}
