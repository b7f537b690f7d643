/*
 * Translates a key combination into a virtual-key code and modifier flags. Function keys, letters
 * and digits are computed from the key's name, other names are looked up in a table, and 0 means
 * that nothing matched. The two functions share no state, so their order does not matter.
 */
#include "virtualkeys.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace vantorello::win32 {

namespace {

struct NamedKey {
    const char* keyName;
    unsigned virtualKey;
};
// Names match exactly, case included. Return and KP_Enter share one code, so the result cannot
// tell them apart.
constexpr NamedKey namedKeys[] = {
    {"Pause", VK_PAUSE},
    {"Scroll_Lock", VK_SCROLL},
    {"Print", VK_SNAPSHOT},
    {"Escape", VK_ESCAPE},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"Prior", VK_PRIOR},
    {"Next", VK_NEXT},
    {"Left", VK_LEFT},
    {"Right", VK_RIGHT},
    {"Up", VK_UP},
    {"Down", VK_DOWN},
    {"Menu", VK_APPS},
    {"space", VK_SPACE},
    {"Return", VK_RETURN},
    {"Tab", VK_TAB},
    {"BackSpace", VK_BACK},
    {"minus", VK_OEM_MINUS},
    {"equal", VK_OEM_PLUS},
    {"bracketleft", VK_OEM_4},
    {"bracketright", VK_OEM_6},
    {"semicolon", VK_OEM_1},
    {"apostrophe", VK_OEM_7},
    {"grave", VK_OEM_3},
    {"backslash", VK_OEM_5},
    {"comma", VK_OEM_COMMA},
    {"period", VK_OEM_PERIOD},
    {"slash", VK_OEM_2},
    {"KP_Add", VK_ADD},
    {"KP_Subtract", VK_SUBTRACT},
    {"KP_Multiply", VK_MULTIPLY},
    {"KP_Divide", VK_DIVIDE},
    {"KP_Decimal", VK_DECIMAL},
    // Windows tells the keypad's Enter from the main one only by a flag of the event.
    {"KP_Enter", VK_RETURN},
};

} // namespace

unsigned virtualKeyFor(const KeyCombination& key) {
    const std::string& name = key.keyName();
    // The length check keeps a lone "F" from std::stoi, which throws on an empty string.
    if (name.size() >= 2 && name[0] == 'F' &&
        name.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::stoi(name.substr(1));
        // F5 gives VK_F1 + 4; F0 and F25 give 0 here without reaching the table.
        return n >= 1 && n <= 24 ? static_cast<unsigned>(VK_F1 + n - 1) : 0;
    }
    // Letter keys have the codes of the capitals, so "c" gives 'A' + 2, which is 'C'.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<unsigned>('A' + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<unsigned>(name[0]);
    // KP_7 gives VK_NUMPAD0 + 7; names such as KP_Add are longer and go on to the table.
    if (name.size() == 4 && name.rfind("KP_", 0) == 0 && name[3] >= '0' && name[3] <= '9')
        return static_cast<unsigned>(VK_NUMPAD0 + (name[3] - '0'));
    for (const NamedKey& k : namedKeys)
        if (name == k.keyName)
            return k.virtualKey;
    return 0;
}

unsigned hotkeyModifiersFor(const KeyCombination& key) {
    unsigned flags = 0;
    if (key.has(KeyCombination::Shift))
        flags |= MOD_SHIFT;
    if (key.has(KeyCombination::Control))
        flags |= MOD_CONTROL;
    if (key.has(KeyCombination::Alt))
        flags |= MOD_ALT;
    if (key.has(KeyCombination::Super))
        flags |= MOD_WIN;
    return flags;
}

} // namespace vantorello::win32
