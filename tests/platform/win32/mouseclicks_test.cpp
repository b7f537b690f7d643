// The button flags a click sends, with the buttons as Windows' settings have them, and
// Windows' own answer to whether they are swapped.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/mouseclicks.h"
#include "testwindows.h"

using namespace vantorello;

namespace {

class RecordingMouse : public win32::MouseCalls {
  public:
    explicit RecordingMouse(bool swapped) : m_swapped(swapped) {}
    bool buttonsSwapped() override { return m_swapped; }
    bool sendButtons(std::uint32_t flags) override {
        sent.push_back(flags);
        return accepted;
    }
    std::vector<std::uint32_t> sent;
    bool accepted = true;

  private:
    bool m_swapped;
};

// The user's setting as it was, put back however the test ends.
struct SwappedButtons {
    explicit SwappedButtons(bool on) : before(::SwapMouseButton(on ? TRUE : FALSE) != 0) {}
    ~SwappedButtons() { ::SwapMouseButton(before ? TRUE : FALSE); }
    bool before;
};

constexpr std::uint32_t leftFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP;
constexpr std::uint32_t rightFlags = MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP;
constexpr std::uint32_t middleFlags = MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP;

} // namespace

// The kind names what the application receives: with the buttons swapped, the flag of the
// other physical button.
TEST(Win32MouseClicks, TheFlagsFollowTheSwappedButtons) {
    const struct {
        bool swapped;
        MouseButton button;
        std::uint32_t flags;
    } cases[] = {
        {false, MouseButton::Left, leftFlags},     {false, MouseButton::Right, rightFlags},
        {false, MouseButton::Middle, middleFlags}, {true, MouseButton::Left, rightFlags},
        {true, MouseButton::Right, leftFlags},     {true, MouseButton::Middle, middleFlags},
    };
    for (const auto& c : cases) {
        RecordingMouse mouse(c.swapped);
        EXPECT_TRUE(win32::clickButton(mouse, c.button));
        EXPECT_EQ(mouse.sent, std::vector<std::uint32_t>{c.flags})
            << "swapped " << c.swapped << ", button " << static_cast<int>(c.button);
    }
}

TEST(Win32MouseClicks, ARefusedInputIsSaidSo) {
    RecordingMouse mouse(false);
    mouse.accepted = false;
    EXPECT_FALSE(win32::clickButton(mouse, MouseButton::Left));
}

// What the click asks of Windows follows the setting as the user changes it.
TEST(Win32MouseClicks, WindowsSaysWhenTheButtonsAreSwapped) {
    win32::MouseCalls user32;
    {
        SwappedButtons swapped(true);
        EXPECT_TRUE(user32.buttonsSwapped());
    }
    SwappedButtons plain(false);
    EXPECT_FALSE(user32.buttonsSwapped());
}
