#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/textcodec.h"
#include "core/typing.h"
#include "platform/x11/x11desktop.h"
#include "support/xobserver.h"

using namespace vantorello;
using testSupport::XObserver;

namespace {
// Receivers read the keymap while the text is being typed, so the observer reads alongside,
// for as long as a loaded machine takes to type it (up to a minute); the time allowed for the
// last keys to arrive runs from the end of the typing.
void typeInBackground(XObserver& observer, const std::string& text, int timeoutMs = 3000,
                      std::chrono::milliseconds grace = std::chrono::seconds(5)) {
    std::atomic<bool> finished{false};
    std::thread typist([&text, &finished, grace] {
        X11Desktop d;
        d.setLendingGrace(grace);
        typeText(d, text);
        finished = true;
    });
    const auto arrived = [&](const auto&) { return observer.typed().size() >= text.size(); };
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!finished && !arrived(observer.events()) && std::chrono::steady_clock::now() < end)
        observer.waitFor([&](const auto& e) { return finished || arrived(e); }, 100);
    observer.waitFor(arrived, timeoutMs);
    typist.join();
}
auto typedAtLeast(XObserver& o, std::size_t bytes) {
    return [&o, bytes](const auto&) { return o.typed().size() >= bytes; };
}
} // namespace

TEST(X11Typing, TextWithKeysArrivesExactly) {
    X11Desktop d;
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    const std::string text = "Hello, World! 123 ~{}";
    typeText(d, text);
    observer.waitFor(typedAtLeast(observer, text.size()));
    EXPECT_EQ(observer.typed(), text);
    observer.settle(100);
    EXPECT_EQ(observer.typed(), text);
}

TEST(X11Typing, CharactersWithoutAKeyArriveAndTheKeymapIsRestored) {
    const auto before = testSupport::keyboardMapping();
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    const std::string text = "café €5 żółw 日本";
    typeInBackground(observer, text);
    EXPECT_EQ(observer.typed(), text);
    EXPECT_EQ(testSupport::keyboardMapping(), before);
}

TEST(X11Typing, MoreDistinctCharactersThanSpareKeysStillArrive) {
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    std::u32string many;
    for (char32_t c = 0x3041; c < 0x3041 + 80; ++c) // hiragana
        many.push_back(c);
    const std::string text = encodeUtf8(many);
    // A short grace period: each spare keycode serves several characters in turn.
    typeInBackground(observer, text, 10000, std::chrono::milliseconds(300));
    EXPECT_EQ(observer.typed(), text);
}

// Characters that the keypad or the extra less-than key carry too go through the key of the
// typing block, with Shift where it is that key's second level.
TEST(X11Typing, SharedCharactersUseTheTypingBlockKey) {
    X11Desktop d;
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    const struct {
        char32_t character;
        KeySym firstLevel; // of the key expected
        bool shift;
    } cases[] = {
        {U'a', XK_a, false},       {U'A', XK_a, true},        {U'<', XK_comma, true},
        {U'(', XK_9, true},        {U')', XK_0, true},        {U'*', XK_8, true},
        {U'+', XK_equal, true},    {U'-', XK_minus, false},   {U'/', XK_slash, false},
        {U'.', XK_period, false},  {U'1', XK_1, false},       {U'\t', XK_Tab, false},
        {U'\r', XK_Return, false}, {U'\n', XK_Return, false},
    };
    Display* dpy = observer.display();
    const KeyCode shiftKey = XKeysymToKeycode(dpy, XK_Shift_L);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        const KeyCode expected = XKeysymToKeycode(dpy, c.firstLevel);
        observer.clear();
        d.beginText();
        d.typeCharacter(c.character);
        d.endText();
        observer.waitFor([&](const auto& all) {
            for (const auto& in : all)
                if (in.type == KeyRelease && in.keycode == expected)
                    return true;
            return false;
        });
        std::vector<unsigned int> presses, shifted;
        for (const auto& in : observer.settle(30))
            if (in.type == KeyPress) {
                presses.push_back(in.keycode);
                shifted.push_back((in.state & ShiftMask) != 0);
            }
        if (c.shift) {
            EXPECT_EQ(presses, (std::vector<unsigned int>{shiftKey, expected}));
            EXPECT_EQ(shifted, (std::vector<unsigned int>{0, 1}));
        } else {
            EXPECT_EQ(presses, std::vector<unsigned int>{expected});
            EXPECT_EQ(shifted, std::vector<unsigned int>{0});
        }
    }
}
