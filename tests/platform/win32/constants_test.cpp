// desktop.h spells out the Windows values so that code outside the backend needs no
// Windows header; here they meet the real ones.
#include <gtest/gtest.h>

#include "platform/desktop.h"

namespace ours {
using namespace vantorello;
// Filled before windows.h comes in, while these names still mean desktop.h's constants; below the
// include the macros take over, and a check would compare Windows with itself. The checks go by
// index, so the order here matters.
constexpr std::uint32_t flags[] = {MOUSEEVENTF_LEFTDOWN,
                                   MOUSEEVENTF_LEFTUP,
                                   MOUSEEVENTF_RIGHTDOWN,
                                   MOUSEEVENTF_RIGHTUP,
                                   MOUSEEVENTF_MIDDLEDOWN,
                                   MOUSEEVENTF_MIDDLEUP,
                                   KEYEVENTF_KEYUP,
                                   VK_SHIFT,
                                   MAPVK_VK_TO_VSC,
                                   SWP_NOSIZE,
                                   SWP_NOMOVE,
                                   SW_SHOWNORMAL};
constexpr std::intptr_t topmost = HWND_TOPMOST;
constexpr std::intptr_t notopmost = HWND_NOTOPMOST;
} // namespace ours

#include <windows.h>

// From here the bare names are the Windows macros, and a wrong value stops the build.
static_assert(ours::flags[0] == MOUSEEVENTF_LEFTDOWN && ours::flags[1] == MOUSEEVENTF_LEFTUP);
static_assert(ours::flags[2] == MOUSEEVENTF_RIGHTDOWN && ours::flags[3] == MOUSEEVENTF_RIGHTUP);
static_assert(ours::flags[4] == MOUSEEVENTF_MIDDLEDOWN && ours::flags[5] == MOUSEEVENTF_MIDDLEUP);
static_assert(ours::flags[6] == KEYEVENTF_KEYUP && ours::flags[7] == VK_SHIFT);
static_assert(ours::flags[8] == MAPVK_VK_TO_VSC);
static_assert(ours::flags[9] == SWP_NOSIZE && ours::flags[10] == SWP_NOMOVE);
static_assert(ours::flags[11] == SW_SHOWNORMAL);

// Windows defines these two as integers cast to HWND, which a constant expression does not allow,
// so they are compared at run time instead of by static_assert.
TEST(Win32Constants, WindowInsertAfterValuesAreTheWindowsOnes) {
    EXPECT_EQ(reinterpret_cast<HWND>(ours::topmost), HWND_TOPMOST);
    EXPECT_EQ(reinterpret_cast<HWND>(ours::notopmost), HWND_NOTOPMOST);
}
