// The virtual keyboard's own layout: one key per character, each key typing its character
// on its first level, so no modifier is ever pressed. Printable ASCII and the editing keys
// have keys from the start; any other character gets a key when it is first typed, the
// least recently typed of them giving way when every key is taken. Keys keep their
// character until then, so the layout a client holds stays right for what it has read.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantorello::wayland {

class KeyboardMap {
  public:
    KeyboardMap();

    // The XKB key code typing ch (the protocol's key is this minus 8), adding a key when
    // there is none yet; changed tells that the layout text must be sent again first.
    // 0 when no key can type ch (a control character, a surrogate, beyond Unicode).
    std::uint32_t keyFor(char32_t ch, bool& changed);

    // The whole layout as an XKB keymap.
    std::string text() const;

    // The keysym name typing ch ("Return", "U20AC"); empty when none does.
    static std::string keysymName(char32_t ch);

    static constexpr std::uint32_t firstKeycode = 9;
    static constexpr std::uint32_t lastKeycode = 255; // X clients through XWayland see no more

  private:
    std::vector<char32_t> m_characters; // index + firstKeycode is the key code
    std::vector<std::uint64_t> m_lastUsed;
    std::unordered_map<char32_t, std::size_t> m_index;
    std::size_t m_permanent = 0; // the keys present from the start
    std::uint64_t m_uses = 0;
};

} // namespace vantorello::wayland
