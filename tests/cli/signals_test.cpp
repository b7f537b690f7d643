// SIGTERM, SIGINT, SIGHUP and SIGQUIT in the middle of a text of characters that have no
// key: the program ends through its event loop, so the keycodes it borrowed are given back,
// Caps Lock is on again, F6 is free for another client, and the sender still sees the signal
// end the program; a second signal soon after the first changes none of it. A signal the
// starter set to be ignored stays ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>

#include "spawned.h"
#include "support/actionsets.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/capslock.h"
#include "support/xobserver.h"
#include "support/xwindow.h"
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

// The signal's default action, SIGQUIT's included, writes no core file of the program.
void noCoreFiles() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// Waits until the program's text has begun: the first keyless character borrows a keycode.
bool textBegun(const std::vector<KeySym>& mapping) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (keyboardMapping() == mapping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return keyboardMapping() != mapping;
}

struct Ending {
    int signo;
    int again;   // a second signal sent soon after the first, 0 for none
    int afterMs; // how soon
};

} // namespace

TEST(ProgramSignals, EachEndsTheProgramWithTheBorrowedKeysGivenBack) {
    noCoreFiles();
    XObserver receiver(600, 400, 300, 200);
    receiver.focus();
    Scratch scratch;
    const std::string file = keylessText(scratch.path("keyless.vtl"), 750, 500);
    const std::string before = xmodmapKeys();
    ASSERT_FALSE(before.empty()) << "xmodmap gave nothing";
    const std::vector<KeySym> mapping = keyboardMapping();

    const Ending endings[] = {
        {SIGTERM, 0, 0},       {SIGINT, 0, 0},       {SIGHUP, 0, 0},        {SIGQUIT, 0, 0},
        {SIGTERM, SIGTERM, 5}, {SIGINT, SIGINT, 12}, {SIGTERM, SIGINT, 20},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(std::string(strsignal(ending.signo)) +
                     (ending.again ? std::string(", then ") + strsignal(ending.again) + " after " +
                                         std::to_string(ending.afterMs) + " ms"
                                   : std::string()));
        receiver.clear();
        // The text turns Caps Lock off while it types; the end puts it back on.
        setCapsLock(receiver.display(), true);
        Spawned p({{"--autostart", file}, inherit, inherit, inherit, {}});
        ASSERT_GT(p.pid(), 0);
        ASSERT_TRUE(textBegun(mapping)) << "the text never began";
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const auto sent = std::chrono::steady_clock::now();
        ::kill(p.pid(), ending.signo);
        if (ending.again) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ending.afterMs));
            ::kill(p.pid(), ending.again);
        }

        const int status = p.wait(10000);
        ASSERT_NE(status, -1) << "the program did not end";
        // Within a character or so, not at the end of the text's two seconds.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count(),
                  1.0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.signo) << status;
        const std::string after = xmodmapKeys();
        EXPECT_EQ(changedLines(before, after), "");
        if (after != before)
            restoreMapping(receiver.display(), mapping);
        EXPECT_TRUE(capsLocked(receiver.display())) << "Caps Lock was left off";
        setCapsLock(receiver.display(), false);
        EXPECT_TRUE(f6Free(receiver.display()));
    }
}

// nohup, or a shell that starts a job with SIGHUP ignored: the hang-up passes the program by
// and the run goes on; SIGTERM still ends it the usual way.
TEST(ProgramSignals, ASignalIgnoredAtStartStaysIgnored) {
    XObserver receiver(600, 400, 300, 200);
    Scratch scratch;
    const std::string file = scratch.path("tick.vtl");
    writeActionSet(file, {{1, "Nothing", 210, 230, 0, ""}, {2, "Nothing", 430, 470, 0, ""}});
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &previous), 0);
    Spawned p({{"--autostart", file}, inherit, inherit, inherit, {}});
    ::sigaction(SIGHUP, &previous, nullptr);
    ASSERT_GT(p.pid(), 0);
    ASSERT_NE(waitWindow(receiver.display(), p.pid(), "Vantorello").id, 0u);

    ::kill(p.pid(), SIGHUP);
    EXPECT_EQ(p.wait(1500), -1) << "SIGHUP ended the program";
    ::kill(p.pid(), SIGTERM);
    const int status = p.wait(10000);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}
