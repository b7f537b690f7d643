#include "actionformat.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "core/numbers.h"
#include "core/textcodec.h"
#include "extrasection.h"
#include "linereader.h"

namespace vantorello {

namespace {

constexpr std::string_view marker = "sep";
constexpr std::string_view lineEnd = "\r\n";

void addNumber(std::string& out, std::int64_t value) {
    out += signedText(value);
    out += ' ';
    out += lineEnd;
}

void addLine(std::string& out, std::string_view text) {
    out += text;
    out += lineEnd;
}

// The whole file with every text passed through `convert`; false when one cannot be.
template <typename Convert> bool assemble(const ActionTable& t, Convert convert, std::string& out) {
    out.clear();
    std::string text;
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        addLine(out, marker);
        addNumber(out, static_cast<std::int64_t>(i));
        addNumber(out, t[i].x);
        addNumber(out, t[i].y);
        addNumber(out, t[i].active);
        if (!convert(t[i].kindName(), text))
            return false;
        addLine(out, text);
        if (!convert(t[i].text, text))
            return false;
        addLine(out, text);
        addNumber(out, t[i].interval);
        addNumber(out, t[i].random);
        addNumber(out, t[i].tremble);
    }
    for (const std::string& line : extraSectionLines(t.options)) {
        if (!convert(line, text))
            return false;
        addLine(out, text);
    }
    return true;
}

bool hasNonAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// A whole line holding one decimal integer of T's width, blanks around it allowed.
template <typename T> bool numberFrom(std::string_view line, T& out) {
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    if (line.size() >= 2 && line[0] == '+' && line[1] >= '0' && line[1] <= '9')
        line.remove_prefix(1);
    std::int64_t value = 0;
    const char* end = line.data() + line.size();
    const auto [ptr, ec] = std::from_chars(line.data(), end, value);
    if (ec != std::errc() || ptr != end || line.empty())
        return false;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(value);
    return true;
}

// The code units the text takes in UTF-16, as the editor's fields count them.
std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++units; // a lead byte or a single one
        if ((byte & 0xF8) == 0xF0)
            ++units; // four bytes: a surrogate pair
    }
    return units;
}

std::string slotField(const char* field, std::size_t slot) {
    return std::string("The ") + field + " of slot " + std::to_string(slot) + " ";
}

} // namespace

bool textFits(std::string_view utf8, std::string& reason) {
    const auto byteAt = [&](std::size_t i) {
        return i < utf8.size() ? static_cast<unsigned int>(static_cast<unsigned char>(utf8[i]))
                               : 0u;
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // The code of the characters looked for; those of two and three bytes are
        // U+0080..U+009F (C2 80..C2 9F) and U+2028, U+2029 (E2 80 A8, E2 80 A9).
        const unsigned int byte = byteAt(i);
        unsigned int code = byte < 0x80 ? byte : ' '; // other bytes: of other characters
        if (byte == 0xC2 && byteAt(i + 1) <= 0x9F)
            code = byteAt(i + 1);
        else if (byte == 0xE2 && byteAt(i + 1) == 0x80 && (byteAt(i + 2) & 0xFEu) == 0xA8)
            code = 0x2028u + (byteAt(i + 2) - 0xA8u);
        // A field shows a text up to its first line break only, and a control character
        // would press a key nobody saw.
        const bool lineBreak = code == 0x2028 || code == 0x2029;
        if ((code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F) || lineBreak) {
            reason = std::string(lineBreak ? "holds a line break" : "holds a control character") +
                     " (code " + std::to_string(code) + "), which no action text can hold";
            return false;
        }
    }
    const std::size_t units = utf16Length(utf8);
    if (units > textLimit) {
        reason = "is " + std::to_string(units) + " characters long; an action text holds at most " +
                 std::to_string(textLimit);
        return false;
    }
    return true;
}

bool encodeActions(const ActionTable& table, std::string& bytes, std::string& reason) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        std::string why;
        if (!textFits(table[i].kindName(), why)) {
            reason = slotField("kind name", i) + why + ".";
            return false;
        }
        if (!textFits(table[i].text, why)) {
            reason = slotField("text", i) + why + ".";
            return false;
        }
    }
    const auto legacy = [](const std::string& text, std::string& out) {
        return toCp1252(text, out);
    };
    // A Windows-1252 file that happens to be valid UTF-8 ("Ã©") would read back as UTF-8
    // and change its texts, so such a table is written in UTF-8 instead.
    if (assemble(table, legacy, bytes) && !(hasNonAscii(bytes) && validUtf8(bytes)))
        return true;

    const auto asHeld = [](const std::string& text, std::string& out) {
        out = text;
        return true;
    };
    return assemble(table, asHeld, bytes);
}

bool encodeActions(const ActionTable& table, std::string& bytes) {
    std::string reason;
    return encodeActions(table, bytes, reason);
}

bool decodeActions(std::string_view bytes, ActionTable& table, std::string& reason) {
    const bool utf8 = validUtf8(bytes);
    const auto text = [utf8](std::string_view line) {
        return utf8 ? std::string(line) : fromCp1252(line);
    };

    ActionTable work = table;
    LineReader lines(bytes);
    std::string_view line;
    const auto ended = [&] {
        reason = lines.number() == 0
                     ? std::string("The file is empty.")
                     : "The file ends after line " + std::to_string(lines.number()) +
                           ", before its last record.";
        return false;
    };
    const auto notNumber = [&](const char* range) {
        reason =
            "Line " + std::to_string(lines.number()) + " holds no whole number from " + range + ".";
        return false;
    };
    constexpr const char* range32 = "-2147483648 to 2147483647";
    constexpr const char* range16 = "-32768 to 32767";
    const auto textLine = [&](std::string& into) {
        if (!lines.next(line))
            return ended();
        std::string held = text(line);
        std::string why;
        if (!textFits(held, why)) {
            reason = "Line " + std::to_string(lines.number()) + " " + why + ".";
            return false;
        }
        into = std::move(held);
        return true;
    };
    const auto number32 = [&](std::int32_t& into) {
        return !lines.next(line) ? ended() : numberFrom(line, into) || notNumber(range32);
    };
    const auto number16 = [&](std::int16_t& into) {
        return !lines.next(line) ? ended() : numberFrom(line, into) || notNumber(range16);
    };

    for (int i = 0; i < nbActions; ++i) {
        std::int16_t nb = 0;
        if (!lines.next(line) || !lines.next(line))
            return ended();
        // Slot nbActions is never shown by the editor nor saved: a file that fills it would
        // run an action nobody sees.
        if (!numberFrom(line, nb) || nb < 0 || nb > nbActions - 1) {
            reason = "Line " + std::to_string(lines.number()) + " holds no slot number from 0 to " +
                     std::to_string(nbActions - 1) + ".";
            return false;
        }
        // Every file written numbers its records 0 to nbActions-1 in order; any other number
        // is damage, and following it would mix this file's slots with the table's.
        if (nb != i) {
            reason = "Line " + std::to_string(lines.number()) + " holds slot number " +
                     std::to_string(nb) + " where record " + std::to_string(i + 1) +
                     " must carry " + std::to_string(i) + ".";
            return false;
        }
        const auto slot = static_cast<std::size_t>(i);
        Slot& s = work[slot];
        std::string kind;
        if (!number32(s.x) || !number32(s.y) || !number16(s.active) || !textLine(kind))
            return false;
        s.setKind(kind);
        if (!textLine(s.text) || !number32(s.interval) || !number16(s.random) ||
            !number16(s.tremble))
            return false;
    }
    // Older versions stop reading here; what follows is the set's extra section, if any.
    work.options = SetOptions{};
    if (!readExtraSection(lines.rest(), lines.number() + 1, text, work.options, reason))
        return false;
    // As at start-up: whatever an older version let a file put there is gone.
    work[static_cast<std::size_t>(nbActions)] = Slot{};
    table = std::move(work);
    return true;
}

bool decodeActions(std::string_view bytes, ActionTable& table) {
    std::string reason;
    return decodeActions(bytes, table, reason);
}

} // namespace vantorello
