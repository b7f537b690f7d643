// How versions from before the extra section read a set, kept apart from the program's own
// reader so that a change there cannot change it: ten-line records, each filling the slot
// its second line names, until the record numbered nine; nothing after that is looked at.
// A file these accept is a file every released version loads.
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/actiontable.h"

namespace olderreader {

inline std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// A number between blanks, within its width.
template <typename T> bool number(std::string_view line, T& out) {
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    line = line.substr(first, last - first + 1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size() ||
        value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(value);
    return true;
}

// The slots the file fills, or false where an older version refuses it. Texts are taken as
// their bytes.
inline bool read(std::string_view bytes, vantorello::ActionTable& table) {
    const auto lines = splitLines(bytes);
    std::size_t at = 0;
    for (;;) {
        if (at + 10 > lines.size())
            return false;
        const auto field = [&](std::size_t n) { return lines[at + n]; };
        std::int16_t slot = 0;
        if (!number(field(1), slot) || slot < 0 || slot > 9)
            return false;
        auto& s = table[static_cast<std::size_t>(slot)];
        if (!number(field(2), s.x) || !number(field(3), s.y) || !number(field(4), s.active) ||
            !number(field(7), s.interval) || !number(field(8), s.random) ||
            !number(field(9), s.tremble))
            return false;
        s.setKind(field(5));
        s.text = std::string(field(6));
        at += 10;
        if (slot == 9)
            return true;
    }
}

} // namespace olderreader
