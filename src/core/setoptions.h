// What a set holds beside its actions' own fields: the run's step length and stop
// condition, the actions that work where the pointer is, and the lines a newer version
// wrote that this one does not know. A set whose options are all as here is saved exactly
// as a set from before options existed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "slotcount.h"
#include "stopcondition.h"

namespace vantorello {

// The run's step: one second, as always, down to a hundredth of a second.
inline constexpr std::int32_t defaultStepMs = 1000;
inline constexpr std::int32_t shortestStepMs = 10;
inline constexpr std::int32_t longestStepMs = 1000;

struct SetOptions {
    std::int32_t stepMs = defaultStepMs;
    StopCondition stop;
    // By slot: the action clicks or types where the pointer is instead of at its position.
    std::array<bool, nbSlots> atPointer{};
    // Lines of the file's extra section that this version does not know, in UTF-8, in the
    // order read, so that saving the set writes them back.
    std::vector<std::string> keptLines;

    bool operator==(const SetOptions&) const = default;
};

} // namespace vantorello
