// Typing with a second keyboard layout locked, as a user who switches layouts has it: the
// text arrives as written, and the user's layout is still the one locked afterwards. Runs on
// an X server of its own, since it changes the layout.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "core/typing.h"
#include "platform/x11/x11desktop.h"
#include "support/actionsets.h"
#include "support/receiverprocess.h"

using namespace vantorello;
using namespace std::chrono_literals;

namespace {

int lockedGroup(Display* dpy) {
    XkbStateRec state;
    XkbGetState(dpy, XkbUseCoreKbd, &state);
    return state.locked_group;
}

} // namespace

TEST(LockedGroup, TextArrivesAsWrittenAndTheGroupStaysLocked) {
    const struct {
        const char* layouts;
        std::string text;
    } cases[] = {
        {"us,ru", "Hello from Vantorello! Привет"},
        {"us,de", "yzab YZ"},
        {"de,us", "yzab YZ"},
    };
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layouts);
        const std::string command = std::string("setxkbmap -layout ") + c.layouts;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        XkbLockGroup(dpy, XkbUseCoreKbd, 1);
        XSync(dpy, False);
        ASSERT_EQ(lockedGroup(dpy), 1);

        const testSupport::Scratch folder;
        const std::string place = folder.path("receiver");
        ASSERT_EQ(mkdir(place.c_str(), 0700), 0);
        testSupport::ReceiverProcess receiver(place);
        ASSERT_TRUE(receiver.ready()) << "no receiver";
        X11Desktop desktop;
        ASSERT_TRUE(desktop.ok()) << desktop.error();
        typeText(desktop, c.text);
        EXPECT_EQ(receiver.typed(c.text.size(), 5s), c.text);
        EXPECT_EQ(lockedGroup(dpy), 1);
    }
    XkbLockGroup(dpy, XkbUseCoreKbd, 0);
    XCloseDisplay(dpy);
    ASSERT_EQ(std::system("setxkbmap -layout us"), 0);
}
