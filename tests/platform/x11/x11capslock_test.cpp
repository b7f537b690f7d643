// With Caps Lock on, a text still arrives as written, and the lock is on again after it.
#include <gtest/gtest.h>

#include <thread>

#include "core/typing.h"
#include "platform/x11/x11desktop.h"
#include "support/capslock.h"
#include "support/xobserver.h"

using namespace vantorello;
using testSupport::capsLocked;
using testSupport::setCapsLock;
using testSupport::XObserver;

// Typing runs on a thread and connection of its own so that the observer reads events while the
// text is still being typed.
TEST(X11CapsLock, TheTextArrivesAsWrittenAndTheLockIsKept) {
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    Display* dpy = observer.display();
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "not locked");
        observer.clear();
        setCapsLock(dpy, locked);
        const std::string text = "aB:é xYz ÄöÜ ż";
        std::thread typist([&text] {
            X11Desktop d;
            typeText(d, text);
        });
        // Sizes are UTF-8 bytes, not characters: the text has 14 characters, five of them two
        // bytes long, so the wait ends at 19 bytes.
        observer.waitFor([&](const auto&) { return observer.typed().size() >= text.size(); });
        typist.join();
        observer.settle(100);
        EXPECT_EQ(observer.typed(), text);
        EXPECT_EQ(capsLocked(dpy), locked);
    }
    // The lock belongs to the server and outlives this test.
    setCapsLock(dpy, false);
}
