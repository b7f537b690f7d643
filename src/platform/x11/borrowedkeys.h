// Spare keycodes lent to characters the layout has no key for. A receiver looks a key event
// up in the keymap as it stands when it reads the event, which may be seconds after it was
// sent (a busy or stopped program). So a character stays on its keycode for a grace period
// after its last use: only then is its place lent to another character or given back.
//
// Each spare keycode carries two characters, one plain and one with Shift, so that a text
// with many different characters waits less often.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantorello {

class BorrowedKeys {
  public:
    using Clock = std::chrono::steady_clock;
    using KeyCode = std::uint8_t;
    using KeySym = unsigned long;
    static constexpr KeySym noSymbol = 0;

    explicit BorrowedKeys(Clock::duration grace) : m_grace(grace) {}

    // Off on a keyboard without Shift: one character a keycode.
    void useShiftPlaces(bool use) { m_shiftPlaces = use; }

    void setGrace(Clock::duration grace) { m_grace = grace; }

    // What a lent keycode carries: the plain character, and the one with Shift or noSymbol.
    struct Row {
        KeyCode keycode = 0;
        KeySym plain = noSymbol;
        KeySym shifted = noSymbol;
        bool operator==(const Row&) const = default;
    };

    // The keycodes that carry nothing in the layout as it is now, and those of ours that
    // still carry what we put there. A lent keycode that is in neither list (someone loaded
    // another layout) is forgotten, never given back.
    void setSpare(const std::vector<KeyCode>& spare, const std::vector<KeyCode>& stillOurs);

    struct Lease {
        KeyCode keycode = 0;
        bool shift = false; // typed with Shift
        bool bind = false;  // the caller writes the keycode's row before using it
    };
    // A place for the keysym: the one it has already, else a free one (a keycode nobody uses
    // first, then the Shift place of one in use), else the one whose grace period ended
    // longest ago. Nothing while every place is within its grace period. Counts as a use.
    std::optional<Lease> lend(KeySym sym, Clock::time_point now);
    // Whether lend would give a place now.
    bool canLend(KeySym sym, Clock::time_point now) const;

    // The row of a lent keycode, as the caller writes it after a lend that binds.
    Row row(KeyCode keycode) const;
    // Takes back the keycodes whose both places are past their grace period; the caller
    // unbinds each that still carries its row.
    std::vector<Row> expired(Clock::time_point now);
    // Takes back every lent keycode, at once.
    std::vector<Row> takeAll();
    // Every lent keycode with what it carries.
    std::vector<Row> rows() const;

    std::size_t lent() const; // characters on lent keycodes
    bool lentOut(KeyCode keycode) const;
    std::size_t spareCount() const { return m_spare.size(); }

  private:
    struct Place {
        KeySym sym = noSymbol;
        Clock::time_point lastUse{};
    };
    struct Lent {
        KeyCode keycode;
        std::array<Place, 2> places; // plain, with Shift
    };
    bool past(const Place& p, Clock::time_point now) const {
        return p.sym == noSymbol || now - p.lastUse >= m_grace;
    }

    Clock::duration m_grace;
    bool m_shiftPlaces = true;
    std::vector<KeyCode> m_spare; // every keycode that may be lent, lent or not, highest first
    std::vector<Lent> m_lent;
};

} // namespace vantorello
