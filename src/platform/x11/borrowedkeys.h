// Spare keycodes lent to characters the layout has no key for. A receiver looks a key event
// up in the keymap as it stands when it reads the event, which may be seconds after it was
// sent (a busy or stopped program). So a keycode stays bound to its character for a grace
// period after its last use: only then is it lent to another character or given back.
#pragma once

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

    explicit BorrowedKeys(Clock::duration grace) : grace_(grace) {}

    Clock::duration grace() const { return grace_; }
    void setgrace(Clock::duration grace) { grace_ = grace; }

    // The keycodes that carry nothing in the layout as it is now; a lent keycode stays lent
    // whether or not it is named again. A lent keycode that the layout now uses for a key of
    // its own (someone loaded another layout) is forgotten, never given back.
    void setspare(const std::vector<KeyCode>& spare, const std::vector<KeyCode>& stillours);

    struct Lease {
        KeyCode keycode = 0;
        bool bind = false; // the caller binds the keysym to the keycode before using it
    };
    // The keycode for the keysym: the one it is bound to already, else a free spare one, else
    // the one whose grace period ended longest ago. Nothing while every spare keycode is
    // within its grace period (or there is none). Counts as a use.
    std::optional<Lease> lend(KeySym sym, Clock::time_point now);
    // Whether lend would give a keycode now.
    bool canlend(KeySym sym, Clock::time_point now) const;

    struct Returned {
        KeyCode keycode;
        KeySym sym; // what it was lent to: the caller unbinds it only if it still carries it
        bool operator==(const Returned&) const = default;
    };
    // Takes back the keycodes whose grace period is over.
    std::vector<Returned> expired(Clock::time_point now);
    // Takes back every lent keycode, at once.
    std::vector<Returned> takeall();

    std::size_t lent() const { return leases_.size(); }
    // Every lent keycode with what it is lent to.
    std::vector<Returned> leases() const;
    std::size_t sparecount() const { return spare_.size(); }
    // The keysym a keycode is lent to, if it is.
    std::optional<KeySym> boundto(KeyCode keycode) const;

  private:
    struct Binding {
        KeyCode keycode;
        KeySym sym;
        Clock::time_point lastuse;
    };
    const Binding* bindingfor(KeySym sym) const;
    bool isfree(KeyCode keycode) const;

    Clock::duration grace_;
    std::vector<KeyCode> spare_; // every keycode that may be lent, lent or not
    std::vector<Binding> leases_;
};

} // namespace vantorello
