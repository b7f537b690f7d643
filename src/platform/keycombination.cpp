#include "keycombination.h"

#include <array>
#include <cctype>
#include <vector>

namespace vantorello {

namespace {

// What a key does when pressed alone, which decides what it needs held with it.
enum class KeyUse {
    Spare,   // nothing in most programs: a function key, Pause, Scroll Lock
    Editing, // moves or edits (arrows, Home, Escape): taken alone, other programs lose it
    Typing,  // types or enters something, with Shift too: needs Ctrl, Alt or Super
};

struct KnownKey {
    std::string name;    // the keysym name
    std::string display; // as texts show it
    KeyUse use;
    std::vector<std::string> otherNames; // also read, in any case
};

const std::vector<KnownKey>& knownKeys() {
    static const std::vector<KnownKey> keys = [] {
        std::vector<KnownKey> k;
        // Built by appending: GCC 12 warns wrongly about a literal + std::string here.
        auto joined = [](const char* head, const std::string& tail) {
            std::string out(head);
            out.append(tail);
            return out;
        };
        for (int n = 1; n <= 35; ++n)
            k.push_back({joined("F", std::to_string(n)),
                         joined("F", std::to_string(n)),
                         KeyUse::Spare,
                         {}});
        for (char c = 'a'; c <= 'z'; ++c)
            k.push_back({std::string(1, c),
                         std::string(1, static_cast<char>(std::toupper(c))),
                         KeyUse::Typing,
                         {}});
        for (char c = '0'; c <= '9'; ++c)
            k.push_back({std::string(1, c), std::string(1, c), KeyUse::Typing, {}});
        const KnownKey named[] = {
            {"Pause", "Pause", KeyUse::Spare, {"break"}},
            {"Scroll_Lock", "Scroll Lock", KeyUse::Spare, {"scrolllock"}},
            {"Print", "Print Screen", KeyUse::Spare, {"printscreen", "print_screen", "sysrq"}},
            {"Escape", "Esc", KeyUse::Editing, {"esc"}},
            {"Insert", "Insert", KeyUse::Editing, {"ins"}},
            {"Delete", "Delete", KeyUse::Editing, {"del"}},
            {"Home", "Home", KeyUse::Editing, {}},
            {"End", "End", KeyUse::Editing, {}},
            {"Prior", "Page Up", KeyUse::Editing, {"page_up", "pageup", "pgup"}},
            {"Next", "Page Down", KeyUse::Editing, {"page_down", "pagedown", "pgdown", "pgdn"}},
            {"Left", "Left", KeyUse::Editing, {}},
            {"Right", "Right", KeyUse::Editing, {}},
            {"Up", "Up", KeyUse::Editing, {}},
            {"Down", "Down", KeyUse::Editing, {}},
            {"Menu", "Menu", KeyUse::Editing, {}},
            {"space", "Space", KeyUse::Typing, {}},
            {"Return", "Enter", KeyUse::Typing, {"enter"}},
            {"Tab", "Tab", KeyUse::Typing, {}},
            {"BackSpace", "Backspace", KeyUse::Typing, {}},
            {"minus", "-", KeyUse::Typing, {"-"}},
            {"equal", "=", KeyUse::Typing, {"="}},
            {"bracketleft", "[", KeyUse::Typing, {"["}},
            {"bracketright", "]", KeyUse::Typing, {"]"}},
            {"semicolon", ";", KeyUse::Typing, {";"}},
            {"apostrophe", "'", KeyUse::Typing, {"'"}},
            {"grave", "`", KeyUse::Typing, {"`"}},
            {"backslash", "\\", KeyUse::Typing, {"\\"}},
            {"comma", ",", KeyUse::Typing, {","}},
            {"period", ".", KeyUse::Typing, {"."}},
            {"slash", "/", KeyUse::Typing, {"/"}},
            {"KP_Add", "Num +", KeyUse::Typing, {}},
            {"KP_Subtract", "Num -", KeyUse::Typing, {}},
            {"KP_Multiply", "Num *", KeyUse::Typing, {}},
            {"KP_Divide", "Num /", KeyUse::Typing, {}},
            {"KP_Decimal", "Num .", KeyUse::Typing, {}},
            {"KP_Enter", "Num Enter", KeyUse::Typing, {}},
        };
        for (const KnownKey& key : named)
            k.push_back(key);
        for (char c = '0'; c <= '9'; ++c)
            k.push_back({joined("KP_", std::string(1, c)),
                         joined("Num ", std::string(1, c)),
                         KeyUse::Typing,
                         {}});
        return k;
    }();
    return keys;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const KnownKey* findKey(std::string_view name) {
    const std::string wanted = lowered(name);
    for (const KnownKey& key : knownKeys()) {
        if (lowered(key.name) == wanted)
            return &key;
        for (const std::string& other : key.otherNames)
            if (other == wanted)
                return &key;
    }
    return nullptr;
}

struct ModifierName {
    KeyCombination::Modifier modifier;
    const char* text;    // as fromText writes it
    const char* display; // as texts show it
};
// In the order texts name them.
constexpr std::array<ModifierName, 4> modifierNames{{
    {KeyCombination::Control, "ctrl", "Ctrl"},
    {KeyCombination::Alt, "alt", "Alt"},
    {KeyCombination::Shift, "shift", "Shift"},
    {KeyCombination::Super, "super", "Super"},
}};

unsigned modifierFromText(const std::string& word) {
    if (word == "ctrl" || word == "control")
        return KeyCombination::Control;
    if (word == "alt")
        return KeyCombination::Alt;
    if (word == "shift")
        return KeyCombination::Shift;
    if (word == "super" || word == "win" || word == "logo")
        return KeyCombination::Super;
    return 0;
}

std::string trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

} // namespace

std::optional<KeyCombination> KeyCombination::fromText(std::string_view text,
                                                       std::string* problem) {
    auto fail = [&](std::string why) -> std::optional<KeyCombination> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = text.find('+', start);
        parts.push_back(trimmed(text.substr(start, plus - start)));
        if (plus == std::string_view::npos)
            break;
        start = plus + 1;
    }
    unsigned modifiers = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const unsigned modifier = modifierFromText(lowered(parts[i]));
        if (modifier == 0)
            return fail(parts[i].empty() ? "a '+' with nothing before it"
                                         : "\"" + parts[i] + "\" is not Ctrl, Alt, Shift or Super");
        if (modifiers & modifier)
            return fail("\"" + parts[i] + "\" is named twice");
        modifiers |= modifier;
    }
    const std::string& last = parts.back();
    if (last.empty())
        return fail(parts.size() == 1 ? "no key named" : "no key after the last '+'");
    if (modifierFromText(lowered(last)) != 0)
        return fail("no key after " + last);
    const KnownKey* key = findKey(last);
    if (!key)
        return fail("\"" + last + "\" is no key this program knows");
    return KeyCombination(key->name, modifiers);
}

std::optional<KeyCombination> KeyCombination::fromKey(std::string_view keyName,
                                                      unsigned modifiers) {
    const KnownKey* key = findKey(keyName);
    if (!key || (modifiers & ~allModifiers) != 0)
        return std::nullopt;
    return KeyCombination(key->name, modifiers);
}

std::string KeyCombination::displayName() const {
    std::string out;
    for (const ModifierName& m : modifierNames)
        if (has(m.modifier))
            out += std::string(m.display) + "+";
    const KnownKey* key = findKey(m_keyName);
    return out + (key ? key->display : m_keyName);
}

std::string KeyCombination::text() const {
    std::string out;
    for (const ModifierName& m : modifierNames)
        if (has(m.modifier))
            out += std::string(m.text) + "+";
    return out + m_keyName;
}

std::string KeyCombination::unsuitability() const {
    const KnownKey* key = findKey(m_keyName);
    if (!key || key->use == KeyUse::Spare)
        return {};
    const bool strongModifier = (m_modifiers & (Control | Alt | Super)) != 0;
    if (strongModifier || (key->use == KeyUse::Editing && has(Shift)))
        return {};
    const std::string needed =
        key->use == KeyUse::Editing ? "Ctrl, Alt, Shift or Super" : "Ctrl, Alt or Super";
    return displayName() + (m_modifiers == 0 ? " alone" : "") +
           " would be taken from what you type in every program: hold " + needed +
           " with it, or choose a function key";
}

} // namespace vantorello
