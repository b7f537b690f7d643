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
} // namespace

std::int16_t KeyboardCalls::keyScan(wchar_t character) {
    return ::VkKeyScanW(character);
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

void KeyboardCalls::keyEvent(std::uint8_t vk, std::uint8_t scan, bool up) {
    ::keybd_event(vk, scan, up ? KEYEVENTF_KEYUP : 0, 0);
}

void KeyboardCalls::unicodeInput(char32_t character) {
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
        return; // a lone surrogate or no code point at all: nothing sensible to type
    }
    for (int i = 0; i < count; ++i) {
        INPUT input[2] = {};
        for (INPUT& in : input) {
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = units[i];
            in.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }
}

void typeCharacter(KeyboardCalls& calls, char32_t character) {
    // The texts the program types are Windows-1252 ones, whatever the system's ANSI code
    // page is; a character beyond them goes as itself.
    if (cp1252FromUnicode(character) < 0) {
        calls.unicodeInput(character);
        return;
    }
    const auto wide = static_cast<wchar_t>(character);
    const std::int16_t keyScan = calls.keyScan(wide);
    const auto vk = static_cast<std::uint8_t>(keyScan & 0xFF);
    // No key, or a printable character that needs Ctrl or AltGr, which Shift alone would
    // type wrongly: send the character itself.
    if (vk == noKey || (character >= 0x20 && (keyScan & ctrlAltBits) != 0)) {
        calls.unicodeInput(character);
        return;
    }
    const bool shift = (keyScan & shiftBit) != 0;
    const char oem = calls.oemCharacter(wide);
    const auto scan =
        static_cast<std::uint8_t>(calls.oemKeyScan(static_cast<std::uint8_t>(oem)) & 0xFF);

    std::uint8_t shiftScan = 0;
    if (shift) {
        shiftScan = static_cast<std::uint8_t>(calls.scancodeForKey(VK_SHIFT));
        calls.keyEvent(VK_SHIFT, shiftScan, false);
    }
    calls.keyEvent(vk, scan, false);
    // Shift goes up before the key, the order the program has always sent.
    if (shift)
        calls.keyEvent(VK_SHIFT, shiftScan, true);
    calls.keyEvent(vk, scan, true);
}

} // namespace vantorello::win32
