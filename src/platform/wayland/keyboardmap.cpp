#include "keyboardmap.h"

#include <cstdio>

namespace vantorello::wayland {

namespace {

constexpr std::size_t capacity = KeyboardMap::lastkeycode - KeyboardMap::firstkeycode + 1;

// Control characters that have a key of their own.
struct NamedKey {
    char32_t ch;
    const char* name;
};
constexpr NamedKey namedkeys[] = {
    {U'\b', "BackSpace"}, {U'\t', "Tab"},      {U'\n', "Return"},
    {U'\r', "Return"},    {U'\x1b', "Escape"}, {U'\x7f', "Delete"},
};

} // namespace

KeyboardMap::KeyboardMap() {
    bool changed = false;
    for (char32_t ch = 0x20; ch < 0x7f; ++ch)
        keyfor(ch, changed);
    for (const NamedKey& k : namedkeys)
        if (k.ch != U'\r')
            keyfor(k.ch, changed);
    permanent_ = characters_.size();
}

std::string KeyboardMap::keysymname(char32_t ch) {
    for (const NamedKey& k : namedkeys)
        if (k.ch == ch)
            return k.name;
    if (ch < 0x20 || (ch >= 0x7f && ch < 0xa0) || (ch >= 0xd800 && ch <= 0xdfff) || ch > 0x10ffff)
        return {};
    // The U form is understood by every XKB compiler and names Latin-1 by its legacy keysym.
    char name[16];
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(ch));
    return name;
}

std::uint32_t KeyboardMap::keyfor(char32_t ch, bool& changed) {
    changed = false;
    if (ch == U'\r')
        ch = U'\n';
    if (auto it = index_.find(ch); it != index_.end()) {
        lastused_[it->second] = ++uses_;
        return static_cast<std::uint32_t>(it->second) + firstkeycode;
    }
    if (keysymname(ch).empty())
        return 0;
    std::size_t slot = characters_.size();
    if (slot < capacity) {
        characters_.push_back(ch);
        lastused_.push_back(0);
    } else {
        slot = permanent_;
        for (std::size_t i = permanent_; i < characters_.size(); ++i)
            if (lastused_[i] < lastused_[slot])
                slot = i;
        index_.erase(characters_[slot]);
        characters_[slot] = ch;
    }
    index_[ch] = slot;
    lastused_[slot] = ++uses_;
    changed = true;
    return static_cast<std::uint32_t>(slot) + firstkeycode;
}

std::string KeyboardMap::text() const {
    std::string keycodes, symbols;
    for (std::size_t i = 0; i < characters_.size(); ++i) {
        const std::string code = std::to_string(i + firstkeycode);
        keycodes += "    <K" + code + "> = " + code + ";\n";
        symbols += "    key <K" + code + "> { [ " + keysymname(characters_[i]) + " ] };\n";
    }
    return "xkb_keymap {\n"
           "xkb_keycodes \"vantorello\" {\n"
           "    minimum = 8;\n"
           "    maximum = " +
           std::to_string(lastkeycode) + ";\n" + keycodes +
           "};\n"
           "xkb_types \"vantorello\" { include \"complete\" };\n"
           "xkb_compatibility \"vantorello\" { include \"complete\" };\n"
           "xkb_symbols \"vantorello\" {\n" +
           symbols +
           "};\n"
           "};\n";
}

} // namespace vantorello::wayland
