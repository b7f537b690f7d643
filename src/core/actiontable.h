// The program's whole data: numbered action slots held as parallel fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantorello {

inline constexpr std::int16_t nbactions = 10;
inline constexpr std::size_t nbslots = nbactions + 1; // slots 0..nbactions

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

// Exact and case-sensitive; any other text is 0.
std::int16_t kindcode(std::string_view name);

// Check states as a check box holds them.
inline constexpr std::int16_t checkunchecked = 0;
inline constexpr std::int16_t checkchecked = 1;
inline constexpr std::int16_t checkgreyed = 2;

template <typename T> using SlotArray = std::array<T, nbslots>;

struct ActionTable {
    SlotArray<std::int32_t> actx{};
    SlotArray<std::int32_t> acty{};
    SlotArray<std::int16_t> actactive{};
    SlotArray<std::string> acttype{};
    SlotArray<std::string> acttext{};
    SlotArray<std::int32_t> actinterval{};
    SlotArray<std::int16_t> actrandom{};
    SlotArray<std::int16_t> acttremble{};
    SlotArray<std::int16_t> actcode{};

    // Slots 0..nbactions-1 get "Left Click", no text and interval 10; nothing else changes.
    void resettodefaults();

    static bool validslot(int nb) { return nb >= 0 && nb <= nbactions; }

    bool operator==(const ActionTable&) const = default;
};

} // namespace vantorello
