/*
 * Keeps a table of characters in which the slot number fixes the key code. m_characters and
 * m_lastUsed run in parallel and m_index maps back from character to slot, so the three must
 * change together. The constructor fills the permanent slots through keyFor, later calls add or
 * recycle slots, and text writes the table out as it stands.
 */
#include "keyboardmap.h"

#include <cstdio>

namespace vantorello::wayland {

namespace {

// Key codes 9 to 255 make 247 slots.
constexpr std::size_t capacity = KeyboardMap::lastKeycode - KeyboardMap::firstKeycode + 1;

// Control characters that have a key of their own.
struct NamedKey {
    char32_t ch;
    const char* name;
};
constexpr NamedKey namedKeys[] = {
    {U'\b', "BackSpace"}, {U'\t', "Tab"},      {U'\n', "Return"},
    {U'\r', "Return"},    {U'\x1b', "Escape"}, {U'\x7f', "Delete"},
};

} // namespace

KeyboardMap::KeyboardMap() {
    bool changed = false;
    for (char32_t ch = 0x20; ch < 0x7f; ++ch)
        keyFor(ch, changed);
    for (const NamedKey& k : namedKeys)
        if (k.ch != U'\r')
            keyFor(k.ch, changed);
    // 95 printable characters and 5 named keys make 100 permanent slots, which leaves 147 to
    // share. Carriage return takes none, as keyFor turns it into line feed.
    m_permanent = m_characters.size();
}

std::string KeyboardMap::keysymName(char32_t ch) {
    for (const NamedKey& k : namedKeys)
        if (k.ch == ch)
            return k.name;
    if (ch < 0x20 || (ch >= 0x7f && ch < 0xa0) || (ch >= 0xd800 && ch <= 0xdfff) || ch > 0x10ffff)
        return {};
    // The U form is understood by every XKB compiler and names Latin-1 by its legacy keysym.
    char name[16];
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(ch));
    return name;
}

std::uint32_t KeyboardMap::keyFor(char32_t ch, bool& changed) {
    changed = false;
    if (ch == U'\r')
        ch = U'\n';
    if (auto it = m_index.find(ch); it != m_index.end()) {
        // m_uses is a running counter rather than a clock, so a larger stamp means typed later.
        m_lastUsed[it->second] = ++m_uses;
        return static_cast<std::uint32_t>(it->second) + firstKeycode;
    }
    if (keysymName(ch).empty())
        return 0;
    std::size_t slot = m_characters.size();
    if (slot < capacity) {
        m_characters.push_back(ch);
        m_lastUsed.push_back(0);
    } else {
        // The search starts past the permanent slots, so these are never given away. The smallest
        // stamp marks the character typed longest ago.
        slot = m_permanent;
        for (std::size_t i = m_permanent; i < m_characters.size(); ++i)
            if (m_lastUsed[i] < m_lastUsed[slot])
                slot = i;
        // The old character must leave the index before its slot is overwritten, or a later lookup
        // would return a key that now types something else.
        m_index.erase(m_characters[slot]);
        m_characters[slot] = ch;
    }
    m_index[ch] = slot;
    m_lastUsed[slot] = ++m_uses;
    changed = true;
    return static_cast<std::uint32_t>(slot) + firstKeycode;
}

std::string KeyboardMap::text() const {
    std::string keycodes, symbols;
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        const std::string code = std::to_string(i + firstKeycode);
        keycodes += "    <K" + code + "> = " + code + ";\n";
        symbols += "    key <K" + code + "> { [ " + keysymName(m_characters[i]) + " ] };\n";
    }
    return "xkb_keymap {\n"
           "xkb_keycodes \"vantorello\" {\n"
           "    minimum = 8;\n"
           "    maximum = " +
           std::to_string(lastKeycode) + ";\n" + keycodes +
           "};\n"
           "xkb_types \"vantorello\" { include \"complete\" };\n"
           "xkb_compatibility \"vantorello\" { include \"complete\" };\n"
           "xkb_symbols \"vantorello\" {\n" +
           symbols +
           "};\n"
           "};\n";
}

} // namespace vantorello::wayland
