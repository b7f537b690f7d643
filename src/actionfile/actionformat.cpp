#include "actionformat.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "core/numbers.h"
#include "core/textcodec.h"

namespace vantorello {

namespace {

constexpr std::string_view marker = "sep";
constexpr std::string_view lineend = "\r\n";

void addnumber(std::string& out, std::int64_t value) {
    out += signedtext(value);
    out += ' ';
    out += lineend;
}

void addline(std::string& out, std::string_view text) {
    out += text;
    out += lineend;
}

// The whole file with every text passed through `convert`; false when one cannot be.
template <typename Convert> bool assemble(const ActionTable& t, Convert convert, std::string& out) {
    out.clear();
    std::string text;
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        addline(out, marker);
        addnumber(out, static_cast<std::int64_t>(i));
        addnumber(out, t[i].x);
        addnumber(out, t[i].y);
        addnumber(out, t[i].active);
        if (!convert(t[i].kindname(), text))
            return false;
        addline(out, text);
        if (!convert(t[i].text, text))
            return false;
        addline(out, text);
        addnumber(out, t[i].interval);
        addnumber(out, t[i].random);
        addnumber(out, t[i].tremble);
    }
    return true;
}

bool hasnonascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// Lines end at LF, with a CR just before it (or before the end of the data) dropped, so
// CR LF files, LF files and a last line without an end all read alike.
class LineReader {
  public:
    explicit LineReader(std::string_view data) : rest_(data) {}

    bool next(std::string_view& line) {
        if (rest_.empty())
            return false;
        ++number_;
        const std::size_t lf = rest_.find('\n');
        if (lf == std::string_view::npos) {
            line = rest_;
            rest_ = {};
        } else {
            line = rest_.substr(0, lf);
            rest_.remove_prefix(lf + 1);
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

    // The number of the line last read, from 1.
    int number() const { return number_; }

  private:
    std::string_view rest_;
    int number_ = 0;
};

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// A whole line holding one decimal integer of T's width, blanks around it allowed.
template <typename T> bool numberfrom(std::string_view line, T& out) {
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
std::size_t utf16length(std::string_view utf8) {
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

std::string slotfield(const char* field, std::size_t slot) {
    return std::string("The ") + field + " of slot " + std::to_string(slot) + " ";
}

} // namespace

bool textfits(std::string_view utf8, std::string& reason) {
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            reason = "holds a control character (code " + std::to_string(byte) +
                     "), which no action text can hold";
            return false;
        }
    }
    const std::size_t units = utf16length(utf8);
    if (units > textlimit) {
        reason = "is " + std::to_string(units) + " characters long; an action text holds at most " +
                 std::to_string(textlimit);
        return false;
    }
    return true;
}

bool encodeactions(const ActionTable& table, std::string& bytes, std::string& reason) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        std::string why;
        if (!textfits(table[i].kindname(), why)) {
            reason = slotfield("kind name", i) + why + ".";
            return false;
        }
        if (!textfits(table[i].text, why)) {
            reason = slotfield("text", i) + why + ".";
            return false;
        }
    }
    const auto legacy = [](const std::string& text, std::string& out) {
        return tocp1252(text, out);
    };
    // A Windows-1252 file that happens to be valid UTF-8 ("Ã©") would read back as UTF-8
    // and change its texts, so such a table is written in UTF-8 instead.
    if (assemble(table, legacy, bytes) && !(hasnonascii(bytes) && validutf8(bytes)))
        return true;

    const auto asheld = [](const std::string& text, std::string& out) {
        out = text;
        return true;
    };
    return assemble(table, asheld, bytes);
}

bool encodeactions(const ActionTable& table, std::string& bytes) {
    std::string reason;
    return encodeactions(table, bytes, reason);
}

bool decodeactions(std::string_view bytes, ActionTable& table, std::string& reason) {
    const bool utf8 = validutf8(bytes);
    const auto text = [utf8](std::string_view line) {
        return utf8 ? std::string(line) : fromcp1252(line);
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
    const auto notnumber = [&](const char* range) {
        reason =
            "Line " + std::to_string(lines.number()) + " holds no whole number from " + range + ".";
        return false;
    };
    constexpr const char* range32 = "-2147483648 to 2147483647";
    constexpr const char* range16 = "-32768 to 32767";
    const auto textline = [&](std::string& into) {
        if (!lines.next(line))
            return ended();
        std::string held = text(line);
        std::string why;
        if (!textfits(held, why)) {
            reason = "Line " + std::to_string(lines.number()) + " " + why + ".";
            return false;
        }
        into = std::move(held);
        return true;
    };
    const auto number32 = [&](std::int32_t& into) {
        return !lines.next(line) ? ended() : numberfrom(line, into) || notnumber(range32);
    };
    const auto number16 = [&](std::int16_t& into) {
        return !lines.next(line) ? ended() : numberfrom(line, into) || notnumber(range16);
    };

    int i = 0;
    while (i <= nbactions - 1) {
        std::int16_t nb = 0;
        if (!lines.next(line) || !lines.next(line))
            return ended();
        // Slot nbactions is never shown by the editor nor saved: a file that fills it would
        // run an action nobody sees.
        if (!numberfrom(line, nb) || nb < 0 || nb > nbactions - 1) {
            reason = "Line " + std::to_string(lines.number()) + " holds no slot number from 0 to " +
                     std::to_string(nbactions - 1) + ".";
            return false;
        }
        i = nb;
        const auto slot = static_cast<std::size_t>(i);
        Slot& s = work[slot];
        std::string kind;
        if (!number32(s.x) || !number32(s.y) || !number16(s.active) || !textline(kind))
            return false;
        s.setkind(kind);
        if (!textline(s.text) || !number32(s.interval) || !number16(s.random) ||
            !number16(s.tremble))
            return false;
        ++i;
    }
    // As at start-up: whatever an older version let a file put there is gone.
    work[static_cast<std::size_t>(nbactions)] = Slot{};
    table = std::move(work);
    return true;
}

bool decodeactions(std::string_view bytes, ActionTable& table) {
    std::string reason;
    return decodeactions(bytes, table, reason);
}

} // namespace vantorello
