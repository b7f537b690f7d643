// Typing one character through user32: the layout's key, with Shift around it where the
// character needs it, the key found as VkKeyScan gives it and its scan code through the OEM
// code page; the character itself as Unicode input when the layout has no plain key for it.
#pragma once

#include <cstdint>

namespace vantorello::win32 {

// The calls the typing makes, each a virtual of its own so that a test can watch them or
// stand in for one. The plain ones are user32's.
class KeyboardCalls {
  public:
    virtual ~KeyboardCalls() = default;
    // The key and shift state for the character: VkKeyScanW.
    virtual std::int16_t keyScan(wchar_t character);
    // The character in the OEM code page, '?' when it has none.
    virtual char oemCharacter(wchar_t character);
    virtual std::uint32_t oemKeyScan(std::uint16_t oem);
    virtual std::uint32_t scancodeForKey(std::uint8_t vk);
    virtual void keyEvent(std::uint8_t vk, std::uint8_t scan, bool up);
    // One press and release per UTF-16 unit through SendInput.
    virtual void unicodeInput(char32_t character);
};

void typeCharacter(KeyboardCalls& calls, char32_t character);

} // namespace vantorello::win32
