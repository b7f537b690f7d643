// Tables and file texts the action file tests start from.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/actiontable.h"

// A table as the program holds it after start-up.
inline vantorello::ActionTable defaulttable() {
    vantorello::ActionTable t;
    t.resettodefaults();
    t.acttype[0] = "Left Click";
    t.actcode[0] = vantorello::kindcode("Left Click");
    return t;
}

// Every field of slots 0..9 set to its own value, the extremes of each width included.
inline vantorello::ActionTable filledtable() {
    using namespace vantorello;
    ActionTable t = defaulttable();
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
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        const auto n = static_cast<std::int32_t>(i);
        t.actx[i] = n * 101 - 300;
        t.acty[i] = 1000 - n * 77;
        t.actactive[i] = static_cast<std::int16_t>(n % 3);
        t.acttype[i] = std::string(kindnames[i % kindnames.size()]);
        t.acttext[i] = texts[i];
        t.actinterval[i] = n * 7 + 1;
        t.actrandom[i] = static_cast<std::int16_t>((n + 1) % 3);
        t.acttremble[i] = static_cast<std::int16_t>((n + 2) % 3);
        t.actcode[i] = kindcode(t.acttype[i]);
    }
    t.actx[0] = std::numeric_limits<std::int32_t>::min();
    t.acty[0] = std::numeric_limits<std::int32_t>::max();
    t.actactive[8] = 5; // outside 0..2, kept as it is
    t.actrandom[7] = std::numeric_limits<std::int16_t>::min();
    t.acttremble[6] = std::numeric_limits<std::int16_t>::max();
    t.actinterval[5] = -5;
    t.acttype[9] = "typed, not a kind";
    t.actcode[9] = 0;
    return t;
}

// File text from lines, each ended by CR LF.
inline std::string filetext(const std::vector<std::string>& lines) {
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
inline std::string slotline(int slot) {
    std::string out = " ";
    out += std::to_string(slot);
    out += ' ';
    return out;
}

// Records for slots 0..count-1 in order.
inline std::vector<std::string> recordsupto(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        const auto r = record(slotline(i));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}
