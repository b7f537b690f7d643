// Characters without a key reach a receiver that stops reading for a while in the middle of
// the text: a real xterm, paused with SIGSTOP, on the US and the German layout. Runs on an X
// server of its own (it changes the layout).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/typing.h"
#include "platform/x11/x11desktop.h"
#include "support/actionsets.h"
#include "support/receiverprocess.h"
#include "support/xobserver.h"

using namespace vantorello;
using namespace std::chrono_literals;

namespace {

void setLayout(const char* layout) {
    const std::string command = std::string("setxkbmap ") + layout;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct Layout {
    const char* name;
    std::string text; // characters the layout has no key of its own for, among others
};

} // namespace

TEST(SlowReceiver, CharactersWithoutAKeyArriveThoughTheReceiverStopsForTwoSeconds) {
    const testSupport::Scratch folder;
    // More different characters without a key than there are spare keycodes (19 on these
    // layouts), so that both places of a keycode, plain and with Shift, are in use.
    const Layout layouts[] = {
        {"us", "café €5 żółw 日本 乊之 今天气很好我们去公园散步吧春夏秋冬 "},
        {"de", "café €5 żółw 日本 @ { } [ ] | ~ \\ 今天气很好我们去公园 "},
    };
    using Receiver = testSupport::ReceiverProcess;
    int trial = 0;
    for (const Layout& layout : layouts)
        for (const Receiver::Kind kind : {Receiver::Xterm, Receiver::QtField}) {
            SCOPED_TRACE(std::string(layout.name) + (kind == Receiver::Xterm ? " xterm" : " Qt"));
            setLayout(layout.name);
            std::string text;
            for (int i = 0; i < 6; ++i)
                text += layout.text;
            const auto keymap = testSupport::keyboardMapping();
            const std::string place = folder.path(std::to_string(++trial));
            ASSERT_EQ(mkdir(place.c_str(), 0700), 0);
            Receiver receiver(place, kind);
            ASSERT_TRUE(receiver.ready()) << "no receiver";
            {
                X11Desktop desktop;
                ASSERT_TRUE(desktop.ok()) << desktop.error();
                std::thread typist([&] { typeText(desktop, text); });
                std::this_thread::sleep_for(150ms);
                receiver.stop();
                std::this_thread::sleep_for(2s);
                receiver.resume();
                typist.join();
                EXPECT_EQ(receiver.typed(text.size(), 20s), text);
            }
            // Every borrowed keycode is back once the desktop is gone.
            EXPECT_EQ(testSupport::keyboardMapping(), keymap);
        }
    setLayout("us");
}

namespace {

struct Notices : DesktopListener {
    std::vector<std::string> seen;
    void capturedPress(MouseButton) override {}
    void desktopNotice(const std::string& text) override { seen.push_back(text); }
};

} // namespace

// A receiver still stopped when the grace of its lent keycodes is over has not read the
// characters typed through them: the desktop says how many may not have arrived. One that
// stopped for less reads them all and is told of nothing.
TEST(SlowReceiver, CharactersNotReadWithinTheGraceAreCounted) {
    const testSupport::Scratch folder;
    setLayout("us");
    // Four characters of each six lack a key on this layout.
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "aé€b日本";
    const std::string twelve =
        "12 characters may not have arrived (the receiving window did not read them in time)";
    struct Case {
        std::chrono::milliseconds stopped; // from the text's start
        bool focusFollowsPointer;          // the keys go to the window under the pointer
        std::vector<std::string> notices;
    };
    const Case cases[] = {{2s, false, {}}, {9s, false, {twelve}}, {9s, true, {twelve}}};
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    int trial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stopped.count()) + (c.focusFollowsPointer ? " pointer" : ""));
        const std::string place = folder.path("counted" + std::to_string(++trial));
        ASSERT_EQ(mkdir(place.c_str(), 0700), 0);
        testSupport::ReceiverProcess receiver(place);
        ASSERT_TRUE(receiver.ready()) << "no receiver";
        if (c.focusFollowsPointer) {
            XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
            XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 200, 150);
            XSync(dpy, False);
        }
        X11Desktop desktop;
        ASSERT_TRUE(desktop.ok()) << desktop.error();
        Notices notices;
        desktop.setListener(&notices);
        receiver.stop();
        const auto start = std::chrono::steady_clock::now();
        typeText(desktop, text);
        // Past the grace of the last character's keycode (five seconds), the keys given back.
        while (std::chrono::steady_clock::now() - start < c.stopped + 500ms ||
               std::chrono::steady_clock::now() - start < 7s) {
            if (std::chrono::steady_clock::now() - start >= c.stopped)
                receiver.resume();
            desktop.pumpEvents();
            std::this_thread::sleep_for(50ms);
        }
        receiver.resume();
        EXPECT_EQ(notices.seen, c.notices);
        const std::string typed = receiver.typed(text.size(), 3s);
        std::printf("stopped for %lld ms, the receiver has \"%s\"\n",
                    static_cast<long long>(c.stopped.count()), typed.c_str());
        if (c.notices.empty()) {
            EXPECT_EQ(typed, text);
        }
    }
    XCloseDisplay(dpy);
}
