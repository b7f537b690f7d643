#include "keymap.h"

#include <X11/keysym.h>

#include <algorithm>

namespace vantorello {

void Keymap::load(Display* dpy) {
    XDisplayKeycodes(dpy, &min_, &max_);
    const int count = max_ - min_ + 1;
    KeySym* syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min_), count, &per_);
    syms_.assign(syms, syms + static_cast<std::size_t>(count) * static_cast<std::size_t>(per_));
    XFree(syms);
}

KeySym Keymap::keysym(int kc, int level) const {
    if (kc < min_ || kc > max_ || level < 0 || level >= per_)
        return NoSymbol;
    return syms_[static_cast<std::size_t>(kc - min_) * static_cast<std::size_t>(per_) +
                 static_cast<std::size_t>(level)];
}

std::optional<Keymap::Key> Keymap::keyfor(KeySym sym) const {
    if (sym == NoSymbol)
        return std::nullopt;
    // Lowest keycode first: the usual keymaps number the typing block before the keypad and
    // the extra keys, which repeat some of its characters (the keypad's parentheses, the
    // second less-than key) on another level.
    for (int kc = min_; kc <= max_; ++kc)
        for (int level = 0; level < std::min(per_, 2); ++level)
            if (keysym(kc, level) == sym)
                return Key{static_cast<KeyCode>(kc), level == 1};
    return std::nullopt;
}

KeyCode Keymap::shiftkey() const {
    for (int kc = min_; kc <= max_; ++kc)
        if (keysym(kc, 0) == XK_Shift_L || keysym(kc, 0) == XK_Shift_R)
            return static_cast<KeyCode>(kc);
    return 0;
}

std::vector<KeyCode> Keymap::emptykeycodes() const {
    std::vector<KeyCode> out;
    for (int kc = max_; kc >= min_; --kc) {
        bool empty = true;
        for (int level = 0; level < per_ && empty; ++level)
            empty = keysym(kc, level) == NoSymbol;
        if (empty)
            out.push_back(static_cast<KeyCode>(kc));
    }
    return out;
}

void Keymap::bind(Display* dpy, KeyCode kc, KeySym sym, KeySym shifted) const {
    std::vector<KeySym> row(static_cast<std::size_t>(per_), sym);
    // Both levels of the first two groups; the levels above stay empty.
    if (shifted != NoSymbol && per_ >= 2)
        for (int i = 0; i < per_; ++i)
            row[static_cast<std::size_t>(i)] = i < 4 ? (i % 2 ? shifted : sym) : NoSymbol;
    XChangeKeyboardMapping(dpy, kc, per_, row.data(), 1);
}

void Keymap::unbind(Display* dpy, KeyCode kc) const {
    bind(dpy, kc, NoSymbol);
}

KeySym Keymap::keysymforcharacter(char32_t cp) {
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
