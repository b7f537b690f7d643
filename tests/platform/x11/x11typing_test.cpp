#include <gtest/gtest.h>

#include <thread>

#include "core/textcodec.h"
#include "core/typing.h"
#include "platform/x11/x11desktop.h"
#include "support/xobserver.h"

using namespace vantorello;
using testsupport::XObserver;

namespace {
// Receivers read the keymap while the text is being typed, so the observer reads alongside.
void typeinbackground(XObserver& observer, const std::string& text, int timeoutms = 3000) {
    std::thread typist([&text] {
        X11Desktop d;
        typetext(d, text);
    });
    observer.waitfor([&](const auto&) { return observer.typed().size() >= text.size(); },
                     timeoutms);
    typist.join();
}
auto typedatleast(XObserver& o, std::size_t bytes) {
    return [&o, bytes](const auto&) { return o.typed().size() >= bytes; };
}
} // namespace

TEST(X11Typing, TextWithKeysArrivesExactly) {
    X11Desktop d;
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    const std::string text = "Hello, World! 123 ~{}";
    typetext(d, text);
    observer.waitfor(typedatleast(observer, text.size()));
    EXPECT_EQ(observer.typed(), text);
    observer.settle(100);
    EXPECT_EQ(observer.typed(), text);
}

TEST(X11Typing, CharactersWithoutAKeyArriveAndTheKeymapIsRestored) {
    const auto before = testsupport::keyboardmapping();
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    const std::string text = "café €5 żółw 日本";
    typeinbackground(observer, text);
    EXPECT_EQ(observer.typed(), text);
    EXPECT_EQ(testsupport::keyboardmapping(), before);
}

TEST(X11Typing, MoreDistinctCharactersThanSpareKeysStillArrive) {
    XObserver observer(50, 50, 300, 200);
    observer.focus();
    std::u32string many;
    for (char32_t c = 0x3041; c < 0x3041 + 80; ++c) // hiragana
        many.push_back(c);
    const std::string text = encodeutf8(many);
    typeinbackground(observer, text, 5000);
    EXPECT_EQ(observer.typed(), text);
}
