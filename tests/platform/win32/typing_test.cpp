#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "core/typing.h"
#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;
using testSupport::EditWindow;

namespace {

class Win32Typing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GetForegroundWindow(), w.hwnd);
        ASSERT_EQ(GetFocus(), w.edit);
    }
    // What the EDIT control holds once the typed keys have been handled.
    std::wstring arrived(const std::wstring& expected) {
        testSupport::pumpUntil([&] { return w.text() == expected; }, 3000);
        testSupport::pump(50);
        return w.text();
    }
    Win32Desktop d;
    EditWindow w;
};

} // namespace

TEST_F(Win32Typing, KeysOfTheLayoutTypeTheTextExactly) {
    typeText(d, "aB 1!");
    EXPECT_EQ(arrived(L"aB 1!"), L"aB 1!");
    w.clear();
    typeText(d, "~{}|\"<>?_+:");
    EXPECT_EQ(arrived(L"~{}|\"<>?_+:"), L"~{}|\"<>?_+:");
}

TEST_F(Win32Typing, FiftyCharactersTakeUnderSixTenthsOfASecond) {
    const std::string text = "Fifty characters typed: ABCDEFGHIJ abcdefghij 123.";
    ASSERT_EQ(text.size(), 50u);
    const auto start = std::chrono::steady_clock::now();
    typeText(d, text);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << "typing 50 characters took " << took.count() << " s\n";
    RecordProperty("seconds_for_50_characters", std::to_string(took.count()));
    EXPECT_GE(took.count(), 0.5); // the ten-millisecond pause after each character
    EXPECT_LT(took.count(), 0.6);
    EXPECT_EQ(arrived(std::wstring(text.begin(), text.end())),
              std::wstring(text.begin(), text.end()));
}

TEST_F(Win32Typing, CharactersWithoutAKeyArriveThroughUnicodeInput) {
    const std::wstring expected = L"caf\u00e9 \u20ac5 \u017c\u00f3\u0142w \u65e5\u672c";
    typeText(d, "café €5 żółw 日本");
    EXPECT_EQ(arrived(expected), expected);
}

TEST_F(Win32Typing, ACharacterBeyondTheBasicPlaneArrivesAsASurrogatePair) {
    const std::wstring expected = L"x\U0001F600y";
    typeText(d, "x\xF0\x9F\x98\x80y");
    EXPECT_EQ(arrived(expected), expected);
}

TEST_F(Win32Typing, CapsLockLeavesTheTextAsWrittenAndStaysOn) {
    const auto capsLock = [] { return (GetKeyState(VK_CAPITAL) & 1) != 0; };
    const auto toggle = [] {
        keybd_event(VK_CAPITAL, 0x3A, 0, 0);
        keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
        testSupport::pump(50);
    };
    if (!capsLock())
        toggle();
    ASSERT_TRUE(capsLock());
    typeText(d, "aB:x");
    EXPECT_EQ(arrived(L"aB:x"), L"aB:x");
    testSupport::pump(50);
    EXPECT_TRUE(capsLock());
    toggle();
    EXPECT_FALSE(capsLock());
}
