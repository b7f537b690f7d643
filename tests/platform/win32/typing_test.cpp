/*
 * Types through Win32Desktop into a focused EDIT control and compares what the control then holds
 * with the text asked for. The keystrokes are real input, so the fixture first makes sure its own
 * window would receive them. Typing comes first and arrived() then pumps the messages that bring
 * the characters into the control. For the speed test, TimedPauses stands between typeText and the
 * desktop and measures each pause while passing everything on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include "core/typing.h"
#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;
using testSupport::EditWindow;

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The desktop, with how long each of its pauses was asked for and how long it took.
class TimedPauses : public Desktop {
  public:
    // Keeps only a reference, so the wrapped desktop must outlive this object.
    explicit TimedPauses(Desktop& desktop) : m_desktop(desktop) {}
    std::vector<std::uint32_t> asked;
    std::vector<Seconds> pauses;

    void pause(std::uint32_t milliseconds) override {
        asked.push_back(milliseconds);
        const auto start = Clock::now();
        m_desktop.pause(milliseconds);
        pauses.push_back(Clock::now() - start);
    }
    void typeCharacter(char32_t character) override { m_desktop.typeCharacter(character); }
    bool readyFor(char32_t character) override { return m_desktop.readyFor(character); }
    void beginText() override { m_desktop.beginText(); }
    void endText() override { m_desktop.endText(); }
    bool pointerPosition(Point& where) override { return m_desktop.pointerPosition(where); }
    bool movePointer(Point where) override { return m_desktop.movePointer(where); }
    void click(MouseButton button) override { m_desktop.click(button); }
    bool captureNextPress(WindowHandle window) override {
        return m_desktop.captureNextPress(window);
    }
    void endCapture() override { m_desktop.endCapture(); }
    bool setStayOnTop(WindowHandle window, bool onTop) override {
        return m_desktop.setStayOnTop(window, onTop);
    }
    bool openAddress(const std::string& address) override { return m_desktop.openAddress(address); }
    void setListener(DesktopListener* listener) override { m_desktop.setListener(listener); }

  private:
    Desktop& m_desktop;
};

class Win32Typing : public ::testing::Test {
  protected:
    // Input goes to whichever window has the focus, so without these checks the text could end up
    // in another program. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(GetForegroundWindow(), w.hwnd);
        ASSERT_EQ(GetFocus(), w.edit);
    }
    // What the EDIT control holds once the typed keys have been handled.
    std::wstring arrived(const std::wstring& expected) {
        // Waits up to 3 s for the exact text, then 50 ms more, so that surplus characters arriving
        // after a match still show up in the result.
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
    // Widening byte by byte is right only because the text is plain ASCII.
    const std::wstring wide(text.begin(), text.end());
    ASSERT_EQ(text.size(), 50u);
    TimedPauses timed(d);
    const auto start = Clock::now();
    typeText(timed, text);
    const Seconds took = Clock::now() - start;
    // The measured pauses are later taken off the total: a 10 ms pause that wakes after 30 ms adds
    // 30 to both and leaves the difference unchanged.
    Seconds paused{0};
    // Starts far above the 0.0125 s limit, so the check on it fails if no pause was made at all.
    Seconds shortest{1};
    for (const Seconds p : timed.pauses) {
        paused += p;
        shortest = std::min(shortest, p);
    }
    std::cout << "typing 50 characters took " << took.count() << " s, " << paused.count()
              << " s of it in the pauses, the shortest " << shortest.count() << " s\n";
    RecordProperty("seconds_for_50_characters", std::to_string(took.count()));
    // The ten-millisecond pause after each character.
    EXPECT_EQ(timed.asked, std::vector<std::uint32_t>(50, 10));
    // Beyond them, typing costs next to nothing: the whole under 0.6 s on a quiet machine.
    // A busy one wakes the pauses late, which is no cost of the typing's, and is left out.
    EXPECT_LT((took - paused).count(), 0.1);
    // Some pause lasts its 10 ms: with the system's coarse timer (15.6 ms) none would.
    EXPECT_LT(shortest.count(), 0.0125);
    // Checked after the timing, so the pumping does not count as typing time.
    EXPECT_EQ(arrived(wide), wide);
}

TEST_F(Win32Typing, CharactersWithoutAKeyArriveThroughUnicodeInput) {
    const std::wstring expected = L"caf\u00e9 \u20ac5 \u017c\u00f3\u0142w \u65e5\u672c";
    typeText(d, "café €5 żółw 日本");
    EXPECT_EQ(arrived(expected), expected);
}

TEST_F(Win32Typing, ACharacterBeyondTheBasicPlaneArrivesAsASurrogatePair) {
    const std::wstring expected = L"x\U0001F600y";
    // The four bytes are U+1F600 in UTF-8. With 16-bit wchar_t the control holds it as D83D DE00,
    // so the expected text is four units long.
    typeText(d, "x\xF0\x9F\x98\x80y");
    EXPECT_EQ(arrived(expected), expected);
}

TEST_F(Win32Typing, CapsLockLeavesTheTextAsWrittenAndStaysOn) {
    // The low bit of GetKeyState is the toggle state, and it changes only as this thread takes key
    // messages from its queue; hence the pump in toggle().
    const auto capsLock = [] { return (GetKeyState(VK_CAPITAL) & 1) != 0; };
    const auto toggle = [] {
        keybd_event(VK_CAPITAL, 0x3A, 0, 0);
        keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
        testSupport::pump(50);
    };
    // Caps Lock may be on or off at the start; the test turns it on if needed and leaves it off.
    if (!capsLock())
        toggle();
    ASSERT_TRUE(capsLock());
    // Mixes a small letter, a capital and a shifted sign, since Caps Lock reverses Shift for
    // letters but not for the colon.
    typeText(d, "aB:x");
    EXPECT_EQ(arrived(L"aB:x"), L"aB:x");
    testSupport::pump(50);
    EXPECT_TRUE(capsLock());
    toggle();
    EXPECT_FALSE(capsLock());
}
