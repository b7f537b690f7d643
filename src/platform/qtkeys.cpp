#include "qtkeys.h"

#include <string>

namespace vantorello {

namespace {

// Keys whose keysym name is not the Qt name in lower case.
struct NamedKey {
    int qtKey;
    const char* keyName;
};
constexpr NamedKey namedKeys[] = {
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_ScrollLock, "Scroll_Lock"},
    {Qt::Key_Print, "Print"},
    {Qt::Key_SysReq, "Print"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "Prior"},
    {Qt::Key_PageDown, "Next"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_Up, "Up"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_Menu, "Menu"},
    {Qt::Key_Space, "space"},
    {Qt::Key_Return, "Return"},
    {Qt::Key_Enter, "Return"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backtab, "Tab"},
    {Qt::Key_Backspace, "BackSpace"},
    {Qt::Key_Minus, "minus"},
    {Qt::Key_Equal, "equal"},
    {Qt::Key_BracketLeft, "bracketleft"},
    {Qt::Key_BracketRight, "bracketright"},
    {Qt::Key_Semicolon, "semicolon"},
    {Qt::Key_Apostrophe, "apostrophe"},
    {Qt::Key_QuoteLeft, "grave"},
    {Qt::Key_Backslash, "backslash"},
    {Qt::Key_Comma, "comma"},
    {Qt::Key_Period, "period"},
    {Qt::Key_Slash, "slash"},
    // With Shift held the key reports what it types on the usual layout; the key is the same.
    {Qt::Key_Exclam, "1"},
    {Qt::Key_At, "2"},
    {Qt::Key_NumberSign, "3"},
    {Qt::Key_Dollar, "4"},
    {Qt::Key_Percent, "5"},
    {Qt::Key_AsciiCircum, "6"},
    {Qt::Key_Ampersand, "7"},
    {Qt::Key_Asterisk, "8"},
    {Qt::Key_ParenLeft, "9"},
    {Qt::Key_ParenRight, "0"},
    {Qt::Key_Underscore, "minus"},
    {Qt::Key_Plus, "equal"},
    {Qt::Key_BraceLeft, "bracketleft"},
    {Qt::Key_BraceRight, "bracketright"},
    {Qt::Key_Colon, "semicolon"},
    {Qt::Key_QuoteDbl, "apostrophe"},
    {Qt::Key_AsciiTilde, "grave"},
    {Qt::Key_Bar, "backslash"},
    {Qt::Key_Less, "comma"},
    {Qt::Key_Greater, "period"},
    {Qt::Key_Question, "slash"},
};

constexpr NamedKey keypadKeys[] = {
    {Qt::Key_Plus, "KP_Add"},     {Qt::Key_Minus, "KP_Subtract"}, {Qt::Key_Asterisk, "KP_Multiply"},
    {Qt::Key_Slash, "KP_Divide"}, {Qt::Key_Period, "KP_Decimal"}, {Qt::Key_Comma, "KP_Decimal"},
    {Qt::Key_Enter, "KP_Enter"},
};

std::string keyNameFor(int key, bool keypad) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return std::string("F").append(std::to_string(key - Qt::Key_F1 + 1));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::string(1, static_cast<char>('a' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return std::string(keypad ? "KP_" : "")
            .append(1, static_cast<char>('0' + (key - Qt::Key_0)));
    if (keypad)
        for (const NamedKey& k : keypadKeys)
            if (k.qtKey == key)
                return k.keyName;
    for (const NamedKey& k : namedKeys)
        if (k.qtKey == key)
            return k.keyName;
    return {};
}

unsigned modifiersOf(Qt::KeyboardModifiers held) {
    unsigned modifiers = 0;
    if (held & Qt::ShiftModifier)
        modifiers |= KeyCombination::Shift;
    if (held & Qt::ControlModifier)
        modifiers |= KeyCombination::Control;
    if (held & Qt::AltModifier)
        modifiers |= KeyCombination::Alt;
    if (held & Qt::MetaModifier)
        modifiers |= KeyCombination::Super;
    return modifiers;
}

} // namespace

std::optional<KeyCombination> combinationOfQtKey(int key, Qt::KeyboardModifiers held) {
    const std::string name = keyNameFor(key, (held & Qt::KeypadModifier) != Qt::NoModifier);
    if (name.empty())
        return std::nullopt;
    return KeyCombination::fromKey(name, modifiersOf(held));
}

int qtKeyCodeOf(const KeyCombination& combination) {
    const std::string& name = combination.keyName();
    int code = 0;
    Qt::KeyboardModifiers held;
    if (name.size() >= 2 && name[0] == 'F' &&
        name.find_first_not_of("0123456789", 1) == std::string::npos)
        code = Qt::Key_F1 + std::stoi(name.substr(1)) - 1;
    else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        code = Qt::Key_A + (name[0] - 'a');
    else if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        code = Qt::Key_0 + (name[0] - '0');
    else if (name.size() == 4 && name.rfind("KP_", 0) == 0) {
        code = Qt::Key_0 + (name[3] - '0');
        held |= Qt::KeypadModifier;
    } else {
        for (const NamedKey& k : keypadKeys)
            if (code == 0 && name == k.keyName) {
                code = k.qtKey;
                held |= Qt::KeypadModifier;
            }
        // The first of a name is the key's own code, before the ones Shift makes of it.
        for (const NamedKey& k : namedKeys)
            if (code == 0 && name == k.keyName)
                code = k.qtKey;
    }
    if (code == 0)
        return 0;
    if (combination.has(KeyCombination::Shift))
        held |= Qt::ShiftModifier;
    if (combination.has(KeyCombination::Control))
        held |= Qt::ControlModifier;
    if (combination.has(KeyCombination::Alt))
        held |= Qt::AltModifier;
    if (combination.has(KeyCombination::Super))
        held |= Qt::MetaModifier;
    return QKeyCombination(held, static_cast<Qt::Key>(code)).toCombined();
}

} // namespace vantorello
