// The X keyboard mapping seen as Windows sees a keyboard: which key and level carries a
// character, and the US virtual key of each key.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantorello {

class Keymap {
  public:
    struct Key {
        KeyCode keycode;
        bool shift;      // on the key's second level
        std::uint8_t vk; // 0 when the key has no US virtual key
    };

    void load(Display* dpy);

    // The key that types an ANSI character, or nothing.
    std::optional<Key> keyforchar(unsigned char c) const;
    std::optional<Key> keyforkeysym(KeySym sym) const;
    // The key for a virtual key, the one at the scan code when it is that key.
    KeyCode keycodefor(std::uint8_t vk, std::uint8_t scan) const;
    // A keycode that carries no keysym and is not among those already taken.
    KeyCode sparekeycode(const std::vector<KeyCode>& taken) const;

    // These change the server's mapping only; the copy here stays as it was loaded.
    void bind(Display* dpy, KeyCode kc, KeySym sym) const;
    void unbind(Display* dpy, KeyCode kc) const;

    static KeySym keysymforcodepoint(char32_t cp);

  private:
    KeySym keysym(int kc, int level) const;
    std::uint8_t vkforkeycode(int kc) const;

    int min_ = 0;
    int max_ = -1;
    int per_ = 0;
    std::vector<KeySym> syms_;
};

} // namespace vantorello
