/*
 * Sends a button's press and release as one input, choosing the flags by the system's swap
 * setting, with both steps going through the overridable calls.
 */
#include "mouseclicks.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vantorello::win32 {

bool MouseCalls::buttonsSwapped() {
    return ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

bool MouseCalls::sendButtons(std::uint32_t flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return ::SendInput(1, &input, sizeof input) == 1;
}

bool clickButton(MouseCalls& calls, MouseButton button) {
    constexpr std::uint32_t left = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP;
    constexpr std::uint32_t right = MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP;
    std::uint32_t flags = MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP;
    if (button != MouseButton::Middle) {
        const bool primary = button == MouseButton::Left;
        // Unequal picks the physical left: Left unswapped (true, false) or Right swapped (false,
        // true). Left swapped (true, true) sends right.
        flags = primary != calls.buttonsSwapped() ? left : right;
    }
    return calls.sendButtons(flags);
}

} // namespace vantorello::win32
