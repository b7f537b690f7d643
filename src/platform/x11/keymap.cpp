#include "keymap.h"

#include <X11/keysym.h>

#include <algorithm>

#include "platform/uslayout.h"

namespace vantorello {

namespace {

KeySym keysymforansi(unsigned char c) {
    switch (c) {
    case '\t':
        return XK_Tab;
    case '\r':
    case '\n':
        return XK_Return;
    case '\b':
        return XK_BackSpace;
    default:
        // Latin-1 keysyms equal their character codes; 0x80..0x9F differ between
        // Windows-1252 and Latin-1 and are left to the Unicode path.
        if ((c >= 0x20 && c <= 0x7E) || c >= 0xA0)
            return c;
        return NoSymbol;
    }
}

// The character a key's first level types, for the keys a US layout has.
char asciiforkeysym(KeySym sym) {
    switch (sym) {
    case XK_Tab:
        return '\t';
    case XK_Return:
        return '\r';
    case XK_BackSpace:
        return '\b';
    default:
        return sym >= 0x20 && sym <= 0x7E ? static_cast<char>(sym) : '\0';
    }
}

} // namespace

void Keymap::load(Display* dpy) {
    XDisplayKeycodes(dpy, &min_, &max_);
    const int count = max_ - min_ + 1;
    KeySym* syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min_), count, &per_);
    syms_.assign(syms, syms + static_cast<std::size_t>(count) * per_);
    XFree(syms);
}

KeySym Keymap::keysym(int kc, int level) const {
    if (kc < min_ || kc > max_ || level >= per_)
        return NoSymbol;
    return syms_[static_cast<std::size_t>(kc - min_) * per_ + level];
}

std::uint8_t Keymap::vkforkeycode(int kc) const {
    const KeySym sym = keysym(kc, 0);
    if (sym == XK_Shift_L || sym == XK_Shift_R)
        return 16;
    const char c = asciiforkeysym(sym);
    if (c == '\0')
        return 0;
    // A US key types its unshifted character on its first level; a key whose first level
    // is a shifted one (the keypad's parentheses, the extra < key) has no US virtual key.
    const auto key = uslayout::keyfor(c);
    return key && !key->shift ? key->vk : 0;
}

std::optional<Keymap::Key> Keymap::keyforkeysym(KeySym sym) const {
    if (sym == NoSymbol)
        return std::nullopt;
    // Keys of the main block first: the keypad and extra keys repeat some characters.
    for (bool mainblock : {true, false})
        for (int level = 0; level < std::min(per_, 2); ++level)
            for (int kc = min_; kc <= max_; ++kc)
                if (keysym(kc, level) == sym && (vkforkeycode(kc) != 0) == mainblock)
                    return Key{static_cast<KeyCode>(kc), level == 1, vkforkeycode(kc)};
    return std::nullopt;
}

std::optional<Keymap::Key> Keymap::keyforchar(unsigned char c) const {
    return keyforkeysym(keysymforansi(c));
}

KeyCode Keymap::keycodefor(std::uint8_t vk, std::uint8_t scan) const {
    if (vk == 0)
        return 0;
    if (scan != 0 && vkforkeycode(scan + 8) == vk)
        return static_cast<KeyCode>(scan + 8);
    for (int kc = min_; kc <= max_; ++kc)
        if (vkforkeycode(kc) == vk)
            return static_cast<KeyCode>(kc);
    return 0;
}

KeyCode Keymap::sparekeycode(const std::vector<KeyCode>& taken) const {
    for (int kc = max_; kc >= min_; --kc) {
        if (std::find(taken.begin(), taken.end(), kc) != taken.end())
            continue;
        bool empty = true;
        for (int level = 0; level < per_ && empty; ++level)
            empty = keysym(kc, level) == NoSymbol;
        if (empty)
            return static_cast<KeyCode>(kc);
    }
    return 0;
}

void Keymap::bind(Display* dpy, KeyCode kc, KeySym sym) const {
    std::vector<KeySym> row(static_cast<std::size_t>(per_), sym);
    XChangeKeyboardMapping(dpy, kc, per_, row.data(), 1);
}

void Keymap::unbind(Display* dpy, KeyCode kc) const {
    bind(dpy, kc, NoSymbol);
}

KeySym Keymap::keysymforcodepoint(char32_t cp) {
    if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF))
        return cp;
    if (cp == 0x20AC)
        return XK_EuroSign;
    if (cp >= 0x100 && cp <= 0x10FFFF)
        return 0x1000000 | cp;
    return NoSymbol;
}

} // namespace vantorello
