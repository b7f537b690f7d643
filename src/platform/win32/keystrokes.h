// Typing one character through user32: the key of the receiving window's layout, with Shift
// around it where the character needs it, the key found as VkKeyScanEx gives it and its scan
// code through the OEM code page; the character itself as Unicode input when the layout has
// no plain key for it, or when its key is a dead one.
#pragma once

#include <cstdint>

namespace vantorello::win32 {

// A keyboard layout as Windows names it: an HKL.
using KeyboardLayout = void*;

// The calls the typing makes, each a virtual of its own so that a test can watch them or
// stand in for one. The plain ones are user32's.
class KeyboardCalls {
  public:
    virtual ~KeyboardCalls() = default;
    // The layout of the window the keys go to: that of the foreground window's thread
    // (each thread has its own, and the user may have switched the other program's), ours
    // when no window is in the foreground.
    virtual KeyboardLayout receivingLayout();
    // The key and shift state for the character in the layout: VkKeyScanExW.
    virtual std::int16_t keyScan(wchar_t character, KeyboardLayout layout);
    // Whether the key, with Shift or without, is a dead key of the layout: one that types
    // nothing itself and joins the next character ("^" then "a" make "â").
    virtual bool deadKey(std::uint8_t vk, bool shift, KeyboardLayout layout);
    // The character in the OEM code page, '?' when it has none.
    virtual char oemCharacter(wchar_t character);
    virtual std::uint32_t oemKeyScan(std::uint16_t oem);
    virtual std::uint32_t scancodeForKey(std::uint8_t vk);
    // One key transition through SendInput; false when Windows did not take it (a window
    // that runs with higher rights, UIPI).
    virtual bool keyEvent(std::uint8_t vk, std::uint8_t scan, bool up);
    // One press and release per UTF-16 unit through SendInput; false as for keyEvent.
    virtual bool unicodeInput(char32_t character);
};

// False when Windows refused some of the character's input.
bool typeCharacter(KeyboardCalls& calls, char32_t character);

} // namespace vantorello::win32
