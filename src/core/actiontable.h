// The program's whole data: the numbered action slots.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantorello {

// Slots 0..nbactions, not all alike. The editor's bar reaches slots 1..nbactions-1, a file
// holds slots 0..nbactions-1 and a run performs slots 1..nbactions. So slot 0 is filled from
// the editor's defaults at start-up, or by a file, and saved, but never performed; slot
// nbactions is performed but never shown or saved. No file fills it either (an action
// nobody can see would run): a record numbered nbactions fails the load, and every load puts
// the slot back to its start-up state. Existing .vtl files and the runs they make depend on
// the slots' numbers, so they stay.
inline constexpr std::int16_t nbactions = 10;
inline constexpr std::size_t nbslots = nbactions + 1;

// What an action does; the codes are the program's own and never stored in files.
enum ActionKind : std::int16_t {
    kindnone = 0,
    kindleftdouble = 2,
    kindrightdouble = 3,
    kindmiddledouble = 6,
    kindleftclick = 10,
    kindrightclick = 11,
    kindmiddleclick = 12,
    kindwritetext = 14,
    kindnothing = 16,
};

// The kind names in the order they are offered to the user.
inline constexpr std::array<std::string_view, 8> kindnames = {
    "Nothing",      "Left Click",          "Left Double Click", "Right Click", "Right Double Click",
    "Middle Click", "Middle Double Click", "Write text",
};

// Exact and case-sensitive; any other text is kindnone.
ActionKind kindcode(std::string_view name);

// Check states as a check box holds them.
inline constexpr std::int16_t checkunchecked = 0;
inline constexpr std::int16_t checkchecked = 1;
inline constexpr std::int16_t checkgreyed = 2;

struct Slot {
    std::int32_t x = 0; // where the pointer goes, in screen pixels
    std::int32_t y = 0;
    std::int16_t active = checkunchecked; // performed when above zero
    std::string text;                     // what "Write text" types
    std::int32_t interval = 0;            // seconds to wait after the action
    std::int16_t random = 0;              // non-zero: wait a random 1..interval instead
    std::int16_t tremble = 0;             // non-zero: tremble the pointer while waiting

    // The name is what the editor and the file show, any text at all; the run acts on the
    // kind it names, kindnone for a text that is no kind.
    void setkind(std::string_view name) {
        kindname_ = name;
        kind_ = kindcode(name);
    }
    const std::string& kindname() const { return kindname_; }
    ActionKind kind() const { return kind_; }

    bool operator==(const Slot&) const = default;

  private:
    std::string kindname_;
    ActionKind kind_ = kindnone;
};

struct ActionTable {
    std::array<Slot, nbslots> allslots{};

    // Bounds-checked: a slot number outside 0..nbactions throws std::out_of_range.
    Slot& operator[](std::size_t nb) { return allslots.at(nb); }
    const Slot& operator[](std::size_t nb) const { return allslots.at(nb); }
    Slot& operator[](int nb) { return allslots.at(index(nb)); }
    const Slot& operator[](int nb) const { return allslots.at(index(nb)); }

    // Slots 0..nbactions-1 get "Left Click", no text and interval 10; nothing else changes.
    void resettodefaults();

    static bool validslot(int nb) { return nb >= 0 && nb <= nbactions; }

    bool operator==(const ActionTable&) const = default;

  private:
    // A negative number becomes one past any slot, so at() refuses it.
    static std::size_t index(int nb) { return nb < 0 ? nbslots : static_cast<std::size_t>(nb); }
};

} // namespace vantorello
