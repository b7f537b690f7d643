/*
 * Converts between seconds and their written forms. parseDuration eats the text from the front,
 * one number and letter at a time, and adds up the seconds; durationText and spokenDuration split
 * a total by division and remainder, and leave out the parts that are zero.
 */
#include "duration.h"

namespace vantorello {

// The output is written only on success, so after a false the caller's value is unchanged.
bool parseDuration(std::string_view text, std::int32_t& seconds) {
    constexpr std::string_view units = "hms";
    constexpr std::int64_t unitSeconds[] = {3600, 60, 1};
    std::size_t nextUnit = 0; // units must come in order, each once
    std::int64_t total = 0;
    while (!text.empty()) {
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        // Seven digits already exceed the longest duration in any unit.
        if (digits == 0 || digits > 7 || digits == text.size())
            return false;
        std::int64_t amount = 0;
        for (std::size_t i = 0; i < digits; ++i)
            amount = amount * 10 + (text[i] - '0');
        // Searching from nextUnit enforces the order: after "1m" it is 2, so a following "h" or
        // second "m" is not found.
        const std::size_t unit = units.find(text[digits], nextUnit);
        if (unit == std::string_view::npos)
            return false;
        // Needs 64 bits: 9999999 hours are 35999996400 seconds.
        total += amount * unitSeconds[unit];
        nextUnit = unit + 1;
        text.remove_prefix(digits + 1);
        if (total > longestDurationSeconds)
            return false;
    }
    if (total < 1)
        return false;
    seconds = static_cast<std::int32_t>(total);
    return true;
}

std::string durationText(std::int32_t seconds) {
    const std::int32_t hours = seconds / 3600;
    // For 5400 seconds: 90 minutes in all, 30 of them beyond the full hour.
    const std::int32_t minutes = seconds / 60 % 60;
    const std::int32_t rest = seconds % 60;
    std::string text;
    if (hours > 0)
        text += std::to_string(hours) + "h";
    if (minutes > 0)
        text += std::to_string(minutes) + "m";
    // With no hours or minutes the seconds are written even when zero, so the result is never
    // empty.
    if (rest > 0 || text.empty())
        text += std::to_string(rest) + "s";
    return text;
}

std::string spokenDuration(std::int32_t seconds) {
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = seconds / 60 % 60;
    const std::int32_t rest = seconds % 60;
    std::string text;
    const auto add = [&text](std::int32_t amount, const char* unit) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(amount) + " " + unit;
    };
    if (hours > 0)
        add(hours, "h");
    if (minutes > 0)
        add(minutes, "min");
    if (rest > 0 || text.empty())
        add(rest, "s");
    return text;
}

} // namespace vantorello
