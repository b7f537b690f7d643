#include "keystrokes.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "core/textcodec.h"

namespace vantorello::win32 {

namespace {
constexpr std::int16_t shiftBit = 0x100;
constexpr std::int16_t ctrlAltBits = 0x600;
constexpr std::uint8_t noKey = 0xFF;
// MapVirtualKeyEx's mark of a dead key on the character it gives.
constexpr UINT deadKeyMark = 0x80000000u;
// ToUnicodeEx leaves the keyboard's state as it was (Windows 10 1607 and later).
constexpr UINT keepKeyboardState = 0x4;

HKL handle(KeyboardLayout layout) {
    return static_cast<HKL>(layout);
}
} // namespace

KeyboardLayout KeyboardCalls::receivingLayout() {
    const HWND foreground = ::GetForegroundWindow();
    const DWORD thread = foreground ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
    return ::GetKeyboardLayout(thread);
}

std::int16_t KeyboardCalls::keyScan(wchar_t character, KeyboardLayout layout) {
    return ::VkKeyScanExW(character, handle(layout));
}

bool KeyboardCalls::deadKey(std::uint8_t vk, bool shift, KeyboardLayout layout) {
    // The key's own level is marked by MapVirtualKeyEx; a dead key at the Shift level only
    // (^ on US-International) shows in ToUnicodeEx's answer, below zero.
    if (!shift)
        return (::MapVirtualKeyExW(vk, MAPVK_VK_TO_CHAR, handle(layout)) & deadKeyMark) != 0;
    BYTE keys[256] = {};
    keys[VK_SHIFT] = 0x80;
    wchar_t text[8];
    const UINT scan = ::MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, handle(layout));
    return ::ToUnicodeEx(vk, scan, keys, text, 8, keepKeyboardState, handle(layout)) < 0;
}

char KeyboardCalls::oemCharacter(wchar_t character) {
    char oem = '?';
    if (WideCharToMultiByte(CP_OEMCP, 0, &character, 1, &oem, 1, nullptr, nullptr) != 1)
        oem = '?';
    return oem;
}

std::uint32_t KeyboardCalls::oemKeyScan(std::uint16_t oem) {
    return ::OemKeyScan(oem);
}

std::uint32_t KeyboardCalls::scancodeForKey(std::uint8_t vk) {
    return ::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
}

bool KeyboardCalls::keyEvent(std::uint8_t vk, std::uint8_t scan, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = scan;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return ::SendInput(1, &input, sizeof input) == 1;
}

bool KeyboardCalls::unicodeInput(char32_t character) {
    wchar_t units[2];
    int count;
    if (character >= 0x10000 && character <= 0x10FFFF) {
        const char32_t v = character - 0x10000;
        units[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
        count = 2;
    } else if (character < 0xD800 || (character > 0xDFFF && character < 0x10000)) {
        units[0] = static_cast<wchar_t>(character);
        count = 1;
    } else {
        return true; // a lone surrogate or no code point at all: nothing sensible to type
    }
    bool taken = true;
    for (int i = 0; i < count; ++i) {
        INPUT input[2] = {};
        for (INPUT& in : input) {
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = units[i];
            in.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        taken = SendInput(2, input, sizeof(INPUT)) == 2 && taken;
    }
    return taken;
}

bool typeCharacter(KeyboardCalls& calls, char32_t character) {
    // The texts the program types are Windows-1252 ones, whatever the system's ANSI code
    // page is; a character beyond them goes as itself.
    if (cp1252FromUnicode(character) < 0)
        return calls.unicodeInput(character);
    const auto wide = static_cast<wchar_t>(character);
    const KeyboardLayout layout = calls.receivingLayout();
    const std::int16_t keyScan = calls.keyScan(wide, layout);
    const auto vk = static_cast<std::uint8_t>(keyScan & 0xFF);
    const bool shift = (keyScan & shiftBit) != 0;
    // No key, a printable character that needs Ctrl or AltGr, which Shift alone would type
    // wrongly, or a dead key, which would wait for the next character: send the character
    // itself.
    if (vk == noKey || (character >= 0x20 && (keyScan & ctrlAltBits) != 0) ||
        calls.deadKey(vk, shift, layout))
        return calls.unicodeInput(character);
    const char oem = calls.oemCharacter(wide);
    const auto scan =
        static_cast<std::uint8_t>(calls.oemKeyScan(static_cast<std::uint8_t>(oem)) & 0xFF);

    bool taken = true;
    std::uint8_t shiftScan = 0;
    if (shift) {
        shiftScan = static_cast<std::uint8_t>(calls.scancodeForKey(VK_SHIFT));
        taken = calls.keyEvent(VK_SHIFT, shiftScan, false) && taken;
    }
    taken = calls.keyEvent(vk, scan, false) && taken;
    // Shift goes up before the key, the order the program has always sent.
    if (shift)
        taken = calls.keyEvent(VK_SHIFT, shiftScan, true) && taken;
    taken = calls.keyEvent(vk, scan, true) && taken;
    return taken;
}

} // namespace vantorello::win32
