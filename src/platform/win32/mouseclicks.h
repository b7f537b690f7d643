// One click through user32: the button the action names is the one the application
// receives, also where the user swapped the buttons in Windows' settings (injected button
// flags name the physical buttons, which the swap turns round).
#pragma once

#include <cstdint>

#include "platform/desktop.h"

namespace vantorello::win32 {

// The calls a click makes, each a virtual of its own so that a test can stand in for one.
class MouseCalls {
  public:
    virtual ~MouseCalls() = default;
    // Whether the primary and secondary buttons are swapped: GetSystemMetrics(SM_SWAPBUTTON).
    virtual bool buttonsSwapped();
    // One mouse input with these MOUSEEVENTF_ flags through SendInput; false when Windows
    // did not take it (another program's window that runs with higher rights, UIPI).
    virtual bool sendButtons(std::uint32_t flags);
};

// The press and release together, as one input; false when Windows refused it.
bool clickButton(MouseCalls& calls, MouseButton button);

} // namespace vantorello::win32
