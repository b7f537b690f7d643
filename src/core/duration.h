// Lengths of time as a user writes them ("90s", "10m", "1h30m") and as the status line
// speaks them ("4 min 12 s").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorello {

// The longest run a stop condition can ask for: 100 hours.
inline constexpr std::int32_t longestDurationSeconds = 100 * 3600;

// Hours, minutes and seconds, each at most once and in that order, each a number followed
// by its letter (h, m, s); no blanks, no bare number. False unless the total is 1 second to
// longestDurationSeconds.
bool parseDuration(std::string_view text, std::int32_t& seconds);

// The shortest text parseDuration reads back as these seconds: "1h30m", "90s" -> "1m30s".
std::string durationText(std::int32_t seconds);

// "4 min 12 s", "1 h 5 min", "12 s", "0 s": the parts that are not zero.
std::string spokenDuration(std::int32_t seconds);

} // namespace vantorello
