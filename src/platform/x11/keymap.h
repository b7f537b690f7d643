// The X keyboard mapping as typing needs it: which key, and whether with Shift, types a
// keysym, and which keys are free to lend to keysyms that no key carries.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <optional>
#include <vector>

namespace vantorello {

class Keymap {
  public:
    struct Key {
        KeyCode keycode;
        bool shift; // on the key's second level
    };

    void load(Display* dpy);

    // The key that types the keysym on its first level or with Shift, in the keyboard group
    // (layout) that is in effect, 0 being the first; or nothing.
    std::optional<Key> keyFor(KeySym sym, int group = 0) const;
    // The key of the left or right Shift, 0 when the keyboard has none.
    KeyCode shiftKey() const;
    // The keycodes that carry no keysym at all, highest first.
    std::vector<KeyCode> emptyKeycodes() const;
    // Keysyms a keycode has in the core mapping.
    int levels() const { return m_per; }
    // The keysym on the key's first level.
    KeySym firstKeysym(KeyCode kc) const { return keysym(kc, 0); }

    // These change the server's mapping only; the copy here stays as it was loaded.
    // The keysym on the key's first level, and the one with Shift on its second (NoSymbol:
    // the first on every level).
    void bind(Display* dpy, KeyCode kc, KeySym sym, KeySym shifted = NoSymbol) const;
    void unbind(Display* dpy, KeyCode kc) const;

    // The keysym that stands for the character; NoSymbol for the control characters other
    // than tab, carriage return, line feed and backspace.
    static KeySym keysymForCharacter(char32_t character);

  private:
    KeySym keysym(int kc, int level) const;
    // What a key types in each of its groups, plain and with Shift, as XKB has it.
    struct GroupLevels {
        KeySym plain = NoSymbol;
        KeySym shifted = NoSymbol;
    };
    struct KeyGroups {
        int count = 0;
        int outOfRange = 0; // XKB's rule for a group the key lacks
        int redirect = 0;   // the group it goes to under the redirect rule
        GroupLevels levels[XkbNumKbdGroups];
    };
    void loadGroups(Display* dpy);
    const GroupLevels* inGroup(int kc, int group) const;

    int m_min = 0;
    int m_max = -1;
    int m_per = 0;
    std::vector<KeySym> m_syms;
    std::vector<KeyGroups> m_groups; // by keycode - m_min; empty without XKB
};

} // namespace vantorello
