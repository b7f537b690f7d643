// How many action slots there are, apart from the table so that what refers to slots by
// number needs no more.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantorello {

// Slots 0..nbactions, not all alike. The editor's bar reaches slots 1..nbactions-1, a file
// holds slots 0..nbactions-1 and a run performs slots 1..nbactions. So slot 0 is filled from
// the editor's defaults at start-up, or by a file, and saved, but never performed; slot
// nbActions is performed but never shown or saved. No file fills it either (an action
// nobody can see would run): a record numbered nbActions fails the load, and every load puts
// the slot back to its start-up state. Existing .vtl files and the runs they make depend on
// the slots' numbers, so they stay.
inline constexpr std::int16_t nbActions = 10;
inline constexpr std::size_t nbSlots = nbActions + 1;

} // namespace vantorello
