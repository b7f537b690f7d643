// The program's whole data: the numbered action slots.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setoptions.h"
#include "slotcount.h"

namespace vantorello {

// What an action does; the codes are the program's own and never stored in files.
enum ActionKind : std::int16_t {
    KindNone = 0,
    KindLeftDouble = 2,
    KindRightDouble = 3,
    KindMiddleDouble = 6,
    KindLeftClick = 10,
    KindRightClick = 11,
    KindMiddleClick = 12,
    KindWriteText = 14,
    KindNothing = 16,
};

// The kind names in the order they are offered to the user.
inline constexpr std::array<std::string_view, 8> kindNames = {
    "Nothing",      "Left Click",          "Left Double Click", "Right Click", "Right Double Click",
    "Middle Click", "Middle Double Click", "Write text",
};

// Exact and case-sensitive; any other text is kindNone.
ActionKind kindCode(std::string_view name);

// Check states as a check box holds them.
inline constexpr std::int16_t checkUnchecked = 0;
inline constexpr std::int16_t checkChecked = 1;
inline constexpr std::int16_t checkGreyed = 2;

struct Slot {
    std::int32_t x = 0; // where the pointer goes, in screen pixels
    std::int32_t y = 0;
    std::int16_t active = checkUnchecked; // performed when above zero
    std::string text;                     // what "Write text" types
    std::int32_t interval = 0;            // seconds to wait after the action
    std::int16_t random = 0;              // non-zero: wait a random 1..interval instead
    std::int16_t tremble = 0;             // non-zero: tremble the pointer while waiting

    // The name is what the editor and the file show, any text at all; the run acts on the
    // kind it names, kindNone for a text that is no kind.
    void setKind(std::string_view name) {
        m_kindName = name;
        m_kind = kindCode(name);
    }
    const std::string& kindName() const { return m_kindName; }
    ActionKind kind() const { return m_kind; }

    bool operator==(const Slot&) const = default;

  private:
    std::string m_kindName;
    ActionKind m_kind = KindNone;
};

struct ActionTable {
    std::array<Slot, nbSlots> allSlots{};
    // What the set holds beyond its slots; a file saves and loads it with them.
    SetOptions options;

    // Bounds-checked: a slot number outside 0..nbactions throws std::out_of_range.
    Slot& operator[](std::size_t nb) { return allSlots.at(nb); }
    const Slot& operator[](std::size_t nb) const { return allSlots.at(nb); }
    Slot& operator[](int nb) { return allSlots.at(index(nb)); }
    const Slot& operator[](int nb) const { return allSlots.at(index(nb)); }

    // Slots 0..nbactions-1 get "Left Click", no text and interval 10; nothing else changes.
    void resetToDefaults();

    static bool validSlot(int nb) { return nb >= 0 && nb <= nbActions; }

    bool operator==(const ActionTable&) const = default;

  private:
    // A negative number becomes one past any slot, so at() refuses it.
    static std::size_t index(int nb) { return nb < 0 ? nbSlots : static_cast<std::size_t>(nb); }
};

} // namespace vantorello
