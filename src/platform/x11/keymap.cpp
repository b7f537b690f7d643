#include "keymap.h"

#include <X11/keysym.h>

#include <algorithm>

namespace vantorello {

void Keymap::load(Display* dpy) {
    XDisplayKeycodes(dpy, &m_min, &m_max);
    const int count = m_max - m_min + 1;
    KeySym* syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(m_min), count, &m_per);
    m_syms.assign(syms, syms + static_cast<std::size_t>(count) * static_cast<std::size_t>(m_per));
    XFree(syms);
    loadGroups(dpy);
}

void Keymap::loadGroups(Display* dpy) {
    m_groups.clear();
    XkbDescPtr xkb = XkbGetMap(dpy, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb)
        return; // the core mapping alone: its first two columns are the first group
    m_groups.resize(static_cast<std::size_t>(m_max - m_min + 1));
    for (int kc = std::max(m_min, int{xkb->min_key_code});
         kc <= std::min(m_max, int{xkb->max_key_code}); ++kc) {
        KeyGroups& key = m_groups[static_cast<std::size_t>(kc - m_min)];
        const auto code = static_cast<KeyCode>(kc);
        key.count = std::min(int{XkbKeyNumGroups(xkb, code)}, XkbNumKbdGroups);
        const unsigned char info = XkbKeyGroupInfo(xkb, code);
        key.outOfRange = XkbOutOfRangeGroupAction(info);
        key.redirect = XkbOutOfRangeGroupNumber(info);
        for (int g = 0; g < key.count; ++g) {
            const XkbKeyTypePtr type = XkbKeyKeyType(xkb, code, g);
            key.levels[g].plain = XkbKeySymEntry(xkb, code, 0, g);
            // The level Shift alone leads to, where the key's type heeds Shift at all.
            int shiftLevel = 0;
            for (int i = 0; i < type->map_count; ++i)
                if (type->map[i].active && type->map[i].mods.mask == ShiftMask)
                    shiftLevel = type->map[i].level;
            if (shiftLevel > 0 && shiftLevel < type->num_levels)
                key.levels[g].shifted = XkbKeySymEntry(xkb, code, shiftLevel, g);
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
}

const Keymap::GroupLevels* Keymap::inGroup(int kc, int group) const {
    const KeyGroups& key = m_groups[static_cast<std::size_t>(kc - m_min)];
    if (key.count <= 0)
        return nullptr;
    // A key with fewer groups than the one in effect types what XKB's rule picks instead.
    if (group >= key.count) {
        if (key.outOfRange == XkbClampIntoRange)
            group = key.count - 1;
        else if (key.outOfRange == XkbRedirectIntoRange)
            group = key.redirect < key.count ? key.redirect : 0;
        else
            group %= key.count;
    }
    return &key.levels[group];
}

KeySym Keymap::keysym(int kc, int level) const {
    if (kc < m_min || kc > m_max || level < 0 || level >= m_per)
        return NoSymbol;
    return m_syms[static_cast<std::size_t>(kc - m_min) * static_cast<std::size_t>(m_per) +
                  static_cast<std::size_t>(level)];
}

std::optional<Keymap::Key> Keymap::keyFor(KeySym sym, int group) const {
    if (sym == NoSymbol)
        return std::nullopt;
    group = std::clamp(group, 0, XkbNumKbdGroups - 1);
    // Lowest keycode first: the usual keymaps number the typing block before the keypad and
    // the extra keys, which repeat some of its characters (the keypad's parentheses, the
    // second less-than key) on another level.
    for (int kc = m_min; kc <= m_max; ++kc) {
        if (!m_groups.empty()) {
            if (const GroupLevels* levels = inGroup(kc, group)) {
                if (levels->plain == sym)
                    return Key{static_cast<KeyCode>(kc), false};
                if (levels->shifted == sym)
                    return Key{static_cast<KeyCode>(kc), true};
            }
            continue;
        }
        // The core mapping has the first two groups' two levels side by side.
        const int first = group == 1 && m_per >= 4 ? 2 : 0;
        for (int level = 0; level < std::min(m_per - first, 2); ++level)
            if (keysym(kc, first + level) == sym)
                return Key{static_cast<KeyCode>(kc), level == 1};
    }
    return std::nullopt;
}

KeyCode Keymap::shiftKey() const {
    for (int kc = m_min; kc <= m_max; ++kc)
        if (keysym(kc, 0) == XK_Shift_L || keysym(kc, 0) == XK_Shift_R)
            return static_cast<KeyCode>(kc);
    return 0;
}

std::vector<KeyCode> Keymap::emptyKeycodes() const {
    std::vector<KeyCode> out;
    for (int kc = m_max; kc >= m_min; --kc) {
        bool empty = true;
        for (int level = 0; level < m_per && empty; ++level)
            empty = keysym(kc, level) == NoSymbol;
        if (empty)
            out.push_back(static_cast<KeyCode>(kc));
    }
    return out;
}

void Keymap::bind(Display* dpy, KeyCode kc, KeySym sym, KeySym shifted) const {
    std::vector<KeySym> row(static_cast<std::size_t>(m_per), sym);
    // Both levels of the first two groups; the levels above stay empty.
    if (shifted != NoSymbol && m_per >= 2)
        for (int i = 0; i < m_per; ++i)
            row[static_cast<std::size_t>(i)] = i < 4 ? (i % 2 ? shifted : sym) : NoSymbol;
    XChangeKeyboardMapping(dpy, kc, m_per, row.data(), 1);
}

void Keymap::unbind(Display* dpy, KeyCode kc) const {
    bind(dpy, kc, NoSymbol);
}

KeySym Keymap::keysymForCharacter(char32_t cp) {
    switch (cp) {
    case U'\t':
        return XK_Tab;
    case U'\r':
    case U'\n':
        return XK_Return;
    case U'\b':
        return XK_BackSpace;
    default:
        break;
    }
    // Latin-1 keysyms equal their code points; the rest of Unicode has keysyms of its own.
    if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF))
        return cp;
    if (cp == 0x20AC)
        return XK_EuroSign;
    if (cp >= 0x100 && cp <= 0x10FFFF)
        return 0x1000000 | cp;
    return NoSymbol;
}

} // namespace vantorello
