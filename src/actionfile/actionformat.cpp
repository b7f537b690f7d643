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

  private:
    std::string_view rest_;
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

} // namespace

bool encodeactions(const ActionTable& table, std::string& bytes) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i)
        if (table[i].kindname().find('\n') != std::string::npos ||
            table[i].text.find('\n') != std::string::npos)
            return false;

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

bool decodeactions(std::string_view bytes, ActionTable& table) {
    const bool utf8 = validutf8(bytes);
    const auto text = [utf8](std::string_view line) {
        return utf8 ? std::string(line) : fromcp1252(line);
    };

    ActionTable work = table;
    LineReader lines(bytes);
    std::string_view line;
    int i = 0;
    while (i <= nbactions - 1) {
        std::int16_t nb = 0;
        if (!lines.next(line) || !lines.next(line) || !numberfrom(line, nb) ||
            !ActionTable::validslot(nb))
            return false;
        i = nb;
        const auto slot = static_cast<std::size_t>(i);
        if (!lines.next(line) || !numberfrom(line, work[slot].x))
            return false;
        if (!lines.next(line) || !numberfrom(line, work[slot].y))
            return false;
        if (!lines.next(line) || !numberfrom(line, work[slot].active))
            return false;
        if (!lines.next(line))
            return false;
        work[slot].setkind(text(line));
        if (!lines.next(line))
            return false;
        work[slot].text = text(line);
        if (!lines.next(line) || !numberfrom(line, work[slot].interval))
            return false;
        if (!lines.next(line) || !numberfrom(line, work[slot].random))
            return false;
        if (!lines.next(line) || !numberfrom(line, work[slot].tremble))
            return false;
        ++i;
    }
    table = std::move(work);
    return true;
}

} // namespace vantorello
