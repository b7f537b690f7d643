// Tables and file texts the action file tests start from.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/actiontable.h"

// A table as the program holds it after start-up.
inline vantorello::ActionTable defaultTable() {
    vantorello::ActionTable t;
    t.resetToDefaults();
    t[0].setKind("Left Click");
    return t;
}

// Every field of slots 0..9 set to its own value, the extremes of each width included.
inline vantorello::ActionTable filledTable() {
    using namespace vantorello;
    ActionTable t = defaultTable();
    const char* texts[] = {
        "a, b, c",
        "\"quoted\" and 'single'",
        "  leading and trailing  ",
        "café crème",
        "Grüße € œ",
        "",
        "sep",
        " 12 ",
        "tab\tinside",
        "ends with a blank ",
    };
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        const auto n = static_cast<std::int32_t>(i);
        t[i].x = n * 101 - 300;
        t[i].y = 1000 - n * 77;
        t[i].active = static_cast<std::int16_t>(n % 3);
        t[i].setKind(std::string(kindNames[i % kindNames.size()]));
        t[i].text = texts[i];
        t[i].interval = n * 7 + 1;
        t[i].random = static_cast<std::int16_t>((n + 1) % 3);
        t[i].tremble = static_cast<std::int16_t>((n + 2) % 3);
    }
    t[0].x = std::numeric_limits<std::int32_t>::min();
    t[0].y = std::numeric_limits<std::int32_t>::max();
    t[8].active = 5; // outside 0..2, kept as it is
    t[7].random = std::numeric_limits<std::int16_t>::min();
    t[6].tremble = std::numeric_limits<std::int16_t>::max();
    t[5].interval = -5;
    t[9].setKind("typed, not a kind");
    return t;
}

// File text from lines, each ended by CR LF.
inline std::string fileText(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// One record's ten lines in the written form.
inline std::vector<std::string> record(const std::string& slot, const std::string& x = " 1 ",
                                       const std::string& kind = "Write text",
                                       const std::string& text = "hello") {
    return {"sep", slot, x, " 2 ", " 1 ", kind, text, " 3 ", " 0 ", " 1 "};
}

inline std::vector<std::string> records(std::initializer_list<std::vector<std::string>> rs) {
    std::vector<std::string> out;
    for (const auto& r : rs)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

// " 3 ": a slot number as written.
inline std::string slotLine(int slot) {
    std::string out = " ";
    out += std::to_string(slot);
    out += ' ';
    return out;
}

// Records for slots 0..count-1 in order.
inline std::vector<std::string> recordsUpTo(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        const auto r = record(slotLine(i));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// A whole file's records: slots 0..8 as recordsUpTo makes them, then the given one for 9.
inline std::vector<std::string> withLastRecord(const std::vector<std::string>& last) {
    std::vector<std::string> out = recordsUpTo(9);
    out.insert(out.end(), last.begin(), last.end());
    return out;
}
