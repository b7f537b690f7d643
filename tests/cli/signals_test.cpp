// SIGTERM, SIGINT and SIGHUP in the middle of a text of characters that have no key: the
// program ends through its event loop, so the keycodes it borrowed are given back, F6 is
// free for another client, and the sender still sees the signal end the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>

#include "spawned.h"
#include "support/actionsets.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/xobserver.h"
#include <X11/keysym.h>

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

std::string xmodmapKeys() {
    std::string out;
    if (std::FILE* p = ::popen("xmodmap -pke", "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// One "Write text" action into the observer's window: characters no key of the US layout
// carries, about two seconds of typing.
std::string keylessText(const std::string& name, int x, int y) {
    const char* pieces[] = {"\u00e9", "\u20ac", "\u017c", "\u00f3", "\u0142",
                            "\u65e5", "\u672c", "\u4e56", "\u00df", "\u00e7"};
    std::string text;
    for (int n = 0; n < 200; ++n)
        text += pieces[n % 10];
    writeActionSet(name, {{1, "Write text", x, y, 30, text}});
    return name;
}

// The lines of `after` that `before` does not have, as xmodmap prints them.
std::string changedLines(const std::string& before, const std::string& after) {
    std::string out;
    std::size_t at = 0;
    while (at < after.size()) {
        const std::size_t end = after.find('\n', at);
        const std::string line = after.substr(at, end - at + 1);
        if (before.find(line) == std::string::npos)
            out += line;
        at = end == std::string::npos ? after.size() : end + 1;
    }
    return out;
}

// Empties again the keycodes that were empty before, as the program should have, so that
// a failure here leaves no borrowed key for the tests after it.
void restoreMapping(Display* dpy, const std::vector<KeySym>& before) {
    int min, max;
    XDisplayKeycodes(dpy, &min, &max);
    const std::vector<KeySym> now = keyboardMapping();
    const std::size_t per = before.size() / static_cast<std::size_t>(max - min + 1);
    if (now.size() != before.size())
        return;
    for (int kc = min; kc <= max; ++kc) {
        const std::size_t at = static_cast<std::size_t>(kc - min) * per;
        bool wasEmpty = true;
        for (std::size_t level = 0; level < per; ++level)
            wasEmpty = wasEmpty && before[at + level] == NoSymbol;
        if (!wasEmpty || std::equal(before.begin() + static_cast<std::ptrdiff_t>(at),
                                    before.begin() + static_cast<std::ptrdiff_t>(at + per),
                                    now.begin() + static_cast<std::ptrdiff_t>(at)))
            continue;
        std::vector<KeySym> row(per, NoSymbol);
        XChangeKeyboardMapping(dpy, kc, static_cast<int>(per), row.data(), 1);
    }
    XSync(dpy, False);
}

bool f6Free(Display* dpy) {
    const KeyCode f6 = XKeysymToKeycode(dpy, XK_F6);
    static bool refused;
    refused = false;
    XSync(dpy, False);
    auto previous = XSetErrorHandler([](Display*, XErrorEvent*) {
        refused = true;
        return 0;
    });
    XGrabKey(dpy, f6, 0, DefaultRootWindow(dpy), False, GrabModeAsync, GrabModeAsync);
    XSync(dpy, False);
    XUngrabKey(dpy, f6, 0, DefaultRootWindow(dpy));
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return !refused;
}

} // namespace

TEST(ProgramSignals, EachEndsTheProgramWithTheBorrowedKeysGivenBack) {
    XObserver receiver(600, 400, 300, 200);
    receiver.focus();
    Scratch scratch;
    const std::string file = keylessText(scratch.path("keyless.vtl"), 750, 500);
    const std::string before = xmodmapKeys();
    ASSERT_FALSE(before.empty()) << "xmodmap gave nothing";
    const std::vector<KeySym> mapping = keyboardMapping();

    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signo));
        receiver.clear();
        Spawned p({{"--autostart", file}, inherit, inherit, inherit, {}});
        ASSERT_GT(p.pid(), 0);
        // The first keyless character borrows a keycode: the text has begun.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (keyboardMapping() == mapping && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_NE(keyboardMapping(), mapping) << "the text never began";
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const auto sent = std::chrono::steady_clock::now();
        ::kill(p.pid(), signo);

        const int status = p.wait(10000);
        ASSERT_NE(status, -1) << "the program did not end";
        // Within a character or so, not at the end of the text's two seconds.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count(),
                  1.0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << status;
        const std::string after = xmodmapKeys();
        EXPECT_EQ(changedLines(before, after), "");
        if (after != before)
            restoreMapping(receiver.display(), mapping);
        EXPECT_TRUE(f6Free(receiver.display()));
    }
}
