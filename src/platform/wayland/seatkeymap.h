// The keyboard layout the compositor itself uses for its seat, as it hands it to every
// client that takes the seat's keyboard: what a program must press to type a character when
// the compositor, not the program, turns key codes into characters (KWin's fake input), and
// which characters can be typed at all where only keysyms are sent (the desktop portal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace vantorello::wayland {

// The key and the modifiers that type one keysym; key codes as Linux input codes (XKB key
// code minus 8), the way the protocols carry them.
struct Keystroke {
    std::uint32_t key = 0;
    bool shift = false;
    bool levelThree = false; // AltGr
};

// The keysym that types the character (legacy keysyms first: € is EuroSign); Tab, carriage
// return and line feed, and backspace give their keys' keysyms. 0 when there is none.
std::uint32_t keysymForCharacter(char32_t character);

// What the status line says of the characters a text had to leave out, each named once.
std::string notTypedText(const std::u32string& characters);

class SeatKeymap {
  public:
    // Takes the layout from the compositor's seat (nullptr: the session's); false when the
    // compositor cannot be reached or its seat has no keyboard (yet).
    bool readFromCompositor(const char* display = nullptr);
    // The layout XKB's defaults name (the US layout unless XKB_DEFAULT_LAYOUT says otherwise).
    bool readDefault();
    // From the text of an XKB keymap.
    bool readText(const std::string& keymapText);

    bool loaded() const { return m_loaded; }
    std::optional<Keystroke> keystrokeFor(std::uint32_t keysym) const;
    bool has(std::uint32_t keysym) const { return keystrokeFor(keysym).has_value(); }
    // The modifier keys' codes; 0 when the layout has none.
    std::uint32_t shiftKey() const { return m_shiftKey; }
    std::uint32_t levelThreeKey() const { return m_levelThreeKey; }

  private:
    std::unordered_map<std::uint32_t, Keystroke> m_strokes;
    std::uint32_t m_shiftKey = 0;
    std::uint32_t m_levelThreeKey = 0;
    bool m_loaded = false;
};

} // namespace vantorello::wayland
