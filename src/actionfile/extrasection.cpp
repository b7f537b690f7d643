/*
 * Turns the options that follow a set's records into text lines and back. Reading takes the
 * marker, splits each later line at its first blank into key and value, and gathers the results in
 * a fresh SetOptions that replaces the caller's only once the last line has passed. Writing puts
 * the known keys first, in a fixed order, then the unknown lines kept from reading. Both
 * directions use the same key constants and limits, so a changed range must suit both.
 */
#include "extrasection.h"

#include <algorithm>
#include <cstdint>

#include "actionformat.h"
#include "core/duration.h"
#include "linereader.h"

namespace vantorello {

namespace {

constexpr std::string_view stepKey = "step-ms";
constexpr std::string_view roundsKey = "stop-rounds";
constexpr std::string_view durationKey = "stop-after";
constexpr std::string_view atPointerKey = "at-pointer";

bool keyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Digits alone, without a sign or a leading zero, from low to high.
bool wholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& out) {
    // At most ten digits keep value far below the 64-bit limit, so the loop cannot overflow. A
    // lone "0" passes this test, "07" does not.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

// "1 4 7": distinct slots of a file in rising order, one blank between them.
bool slotList(std::string_view text, std::array<bool, nbSlots>& slots) {
    std::array<bool, nbSlots> found{};
    // Starting at -1 lets slot 0 come first. For "1 4 7" previous becomes 1, 4, then 7; "4 4" and
    // "4 1" both fail at their second number.
    std::int64_t previous = -1;
    while (true) {
        const std::size_t blank = text.find(' ');
        std::int64_t slot = 0;
        // With no blank left, substr takes all that remains. A doubled or trailing blank leaves an
        // empty piece, which wholeNumber refuses.
        if (!wholeNumber(text.substr(0, blank), 0, nbActions - 1, slot) || slot <= previous)
            return false;
        found[static_cast<std::size_t>(slot)] = true;
        previous = slot;
        if (blank == std::string_view::npos)
            break;
        text.remove_prefix(blank + 1);
    }
    slots = found;
    return true;
}

} // namespace

bool readExtraSection(std::string_view rest, int firstLineNumber,
                      const std::function<std::string(std::string_view)>& decode,
                      SetOptions& options, std::string& reason) {
    LineReader lines(rest);
    std::string_view raw;
    // A missing marker counts as success and leaves options untouched, so the caller must set the
    // defaults beforehand, as decodeActions does.
    if (!lines.next(raw) || decode(raw) != extraMarker)
        return true;

    SetOptions read;
    // Known keys seen so far, by their place in the order they are written.
    std::array<bool, knownExtraKeys> seen{};
    const auto lineNumber = [&] { return std::to_string(firstLineNumber + lines.number() - 1); };
    const auto refuse = [&](const std::string& why) {
        reason = "Line " + lineNumber() + " " + why + ".";
        return false;
    };
    while (lines.next(raw)) {
        const std::string line = decode(raw);
        std::string why;
        if (!textFits(line, why))
            return refuse(why);
        if (line.size() > extraLineLimit)
            return refuse("is longer than " + std::to_string(extraLineLimit) +
                          " bytes, the most an extra line holds");
        const std::size_t blank = line.find(' ');
        const std::string_view key = std::string_view(line).substr(0, blank);
        // An empty line has no blank, so it is refused here too. The test for an empty key must
        // come before key[0] is read.
        if (blank == std::string::npos || key.empty() || !keyCharacter(key[0]) || key[0] == '-' ||
            key[0] == '.')
            return refuse("holds no key and value");
        for (char c : key)
            if (!keyCharacter(c))
                return refuse("holds no key and value");
        const std::string_view value = std::string_view(line).substr(blank + 1);

        const std::string_view known[knownExtraKeys] = {stepKey, roundsKey, durationKey,
                                                        atPointerKey};
        std::size_t which = knownExtraKeys;
        for (std::size_t k = 0; k < knownExtraKeys; ++k)
            if (key == known[k])
                which = k;
        // Unknown keys bypass seen, so they may repeat; the whole line is kept, in file order, for
        // extraSectionLines to write back.
        if (which == knownExtraKeys) {
            if (read.keptLines.size() == keptLinesLimit)
                return refuse("is one unknown line too many: at most " +
                              std::to_string(keptLinesLimit) + " are kept");
            read.keptLines.push_back(line);
            continue;
        }
        if (seen[which])
            return refuse("repeats the key " + std::string(key));
        seen[which] = true;
        std::int64_t number = 0;
        if (key == stepKey) {
            if (!wholeNumber(value, shortestStepMs, longestStepMs, number))
                return refuse("holds no step length from " + std::to_string(shortestStepMs) +
                              " to " + std::to_string(longestStepMs) + " ms");
            read.stepMs = static_cast<std::int32_t>(number);
        } else if (key == roundsKey) {
            if (!wholeNumber(value, 1, mostRounds, number))
                return refuse("holds no number of rounds from 1 to " + std::to_string(mostRounds));
            read.stop.rounds = static_cast<std::int32_t>(number);
        } else if (key == durationKey) {
            if (!parseDuration(value, read.stop.seconds))
                return refuse("holds no length of time such as 90s, 10m or 1h30m, up to " +
                              durationText(longestDurationSeconds));
        } else if (!slotList(value, read.atPointer)) {
            return refuse("holds no list of slots from 0 to " + std::to_string(nbActions - 1) +
                          " in rising order");
        }
    }
    options = std::move(read);
    return true;
}

std::vector<std::string> extraSectionLines(const SetOptions& options) {
    // Clamped as the reader would take them, so that no value written fails the next read.
    std::vector<std::string> lines;
    // A default step gets no line: a reader that finds none keeps the value a new SetOptions
    // starts with.
    if (options.stepMs != defaultStepMs) {
        const std::int32_t step = std::clamp(options.stepMs, shortestStepMs, longestStepMs);
        lines.push_back(std::string(stepKey) + " " + std::to_string(step));
    }
    // Zero or less writes no line, as the reader takes rounds only from 1; larger counts are cut
    // to mostRounds.
    if (options.stop.rounds > 0) {
        const std::int32_t rounds = std::min(options.stop.rounds, mostRounds);
        lines.push_back(std::string(roundsKey) + " " + std::to_string(rounds));
    }
    if (options.stop.seconds > 0) {
        const std::int32_t seconds = std::min(options.stop.seconds, longestDurationSeconds);
        lines.push_back(std::string(durationKey) + " " + durationText(seconds));
    }
    std::string slots;
    // Counting up gives the rising order and single blanks that slotList insists on; stopping
    // before nbActions leaves out slots it would refuse.
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i)
        if (options.atPointer[i]) {
            if (!slots.empty())
                slots += ' ';
            slots += std::to_string(i);
        }
    if (!slots.empty())
        lines.push_back(std::string(atPointerKey) + " " + slots);
    lines.insert(lines.end(), options.keptLines.begin(), options.keptLines.end());
    // The marker goes in last, because only now is it known whether there is any line to
    // introduce.
    if (!lines.empty())
        lines.insert(lines.begin(), std::string(extraMarker));
    return lines;
}

} // namespace vantorello
