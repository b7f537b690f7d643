#include "typing.h"

#include "textcodec.h"

namespace vantorello {

namespace {
constexpr std::int16_t shiftbit = 0x100;
constexpr std::int16_t ctrlaltbits = 0x600;
constexpr std::uint8_t nokey = 0xFF;
} // namespace

void typetext(Desktop& desktop, const std::string& text) {
    if (text.empty())
        return;
    desktop.begintyping();
    for (char32_t ch : decodeutf8(text)) {
        typechar(desktop, ch);
        desktop.Sleep(10);
    }
    desktop.endtyping();
}

void typechar(Desktop& desktop, char32_t ch) {
    const int ansi = cp1252fromunicode(ch);
    if (ansi < 0) {
        desktop.typeunicode(ch);
        return;
    }
    const char c = static_cast<char>(ansi);
    const std::int16_t keyscan = desktop.VkKeyScanA(c);
    const auto vk = static_cast<std::uint8_t>(keyscan & 0xFF);
    // No key (255), or a printable character that needs Ctrl or AltGr, which Shift alone
    // would type wrongly: send the character itself.
    if (vk == nokey || (ansi >= 0x20 && (keyscan & ctrlaltbits) != 0)) {
        desktop.typeunicode(ch);
        return;
    }
    const bool shift = (keyscan & shiftbit) != 0;

    char oem = 0;
    desktop.CharToOemA(&c, &oem);
    const auto scan =
        static_cast<std::uint8_t>(desktop.OemKeyScan(static_cast<std::uint8_t>(oem)) & 0xFF);

    std::uint8_t sscan = 0;
    if (shift) {
        sscan = static_cast<std::uint8_t>(desktop.MapVirtualKeyA(VK_SHIFT, MAPVK_VK_TO_VSC));
        desktop.keybd_event(VK_SHIFT, sscan, 0, 0);
    }
    desktop.keybd_event(vk, scan, 0, 0);
    if (shift)
        desktop.keybd_event(VK_SHIFT, sscan, KEYEVENTF_KEYUP, 0);
    desktop.keybd_event(vk, scan, KEYEVENTF_KEYUP, 0);
}

} // namespace vantorello
