/*
 * Parses text by recursive descent into a tree of JsonValue. Reader keeps one position, m_at;
 * value picks a reading method from the first character, and array and object call value again for
 * what they hold. Each method that succeeds leaves m_at just past what it read. A failure is
 * passed straight up, and parseJson then drops the half-built tree.
 */
#include "jsonvalue.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace vantorello::wayland {

// Searches in document order, so the first of two equal names wins: {"a":1,"a":2} gives 1. Values
// of other kinds have no members and fall through to nullptr.
const JsonValue* JsonValue::member(std::string_view name) const {
    for (const auto& [key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

namespace {

// Bounds the recursion, so deeply nested input fails instead of using up the stack. The outermost
// value has depth 0; one at depth 256 is still read and one at 257 is refused.
constexpr int maxDepth = 256;

class Reader {
  public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // Expects a freshly made out: "null" leaves kind at its default and "false" leaves boolean at
    // its default, so a reused value would keep its old contents.
    bool value(JsonValue& out, int depth) {
        if (depth > maxDepth)
            return false;
        space();
        if (m_at >= m_text.size())
            return false;
        switch (m_text[m_at]) {
        case '{':
            return object(out, depth);
        case '[':
            return array(out, depth);
        case '"':
            out.kind = JsonValue::Kind::String;
            return string(out.text);
        case 't':
            out.kind = JsonValue::Kind::Boolean;
            out.boolean = true;
            return word("true");
        case 'f':
            out.kind = JsonValue::Kind::Boolean;
            return word("false");
        case 'n':
            return word("null");
        default:
            return number(out);
        }
    }

    // Allows white space after the value but nothing else, so "1 2" is refused although its first
    // value reads well.
    bool finished() {
        space();
        return m_at == m_text.size();
    }

  private:
    void space() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    bool take(char c) {
        space();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Compares only as many characters as w has. "truex" passes here and fails at the x, where a
    // comma, a closing bracket or the end is due. Near the end substr comes out shorter and so
    // compares unequal.
    bool word(std::string_view w) {
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        m_at += w.size();
        return true;
    }

    // Collects every character a number may contain, in whatever order, and leaves the form to
    // strtod, which must use them all. "1-2" is collected whole, but strtod stops after the 1, so
    // it fails.
    bool number(JsonValue& out) {
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               (std::isdigit(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '-' ||
                m_text[m_at] == '+' || m_text[m_at] == '.' || m_text[m_at] == 'e' ||
                m_text[m_at] == 'E'))
            ++m_at;
        if (m_at == start)
            return false;
        // strtod needs a terminating NUL, which a string_view does not promise, hence the copy.
        const std::string digits(m_text.substr(start, m_at - start));
        char* end = nullptr;
        out.kind = JsonValue::Kind::Number;
        out.number = std::strtod(digits.c_str(), &end);
        return end == digits.c_str() + digits.size();
    }

    // Reads exactly four hex digits, most significant first, shifting in four bits for each:
    // "20AC" becomes 0x20ac.
    bool hex4(std::uint32_t& v) {
        if (m_at + 4 > m_text.size())
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Splits the code point into six-bit groups behind a lead byte that tells the length: 0x20ac
    // becomes e2 82 ac. The caller has already joined or refused surrogates, so cp is at most
    // 0x10ffff.
    static void utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }

    // Called with m_at on the opening quote, for values and for member names alike. Bytes outside
    // escapes are copied as they come, without checking that they form valid UTF-8.
    bool string(std::string& out) {
        ++m_at; // the opening quote
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            const char e = m_text[m_at++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t cp;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xd800 && cp < 0xdc00) {
                    std::uint32_t low;
                    if (!word("\\u") || !hex4(low) || low < 0xdc00 || low > 0xdfff)
                        return false;
                    cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
                } else if (cp >= 0xdc00 && cp <= 0xdfff) {
                    return false;
                }
                utf8(out, cp);
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    bool array(JsonValue& out, int depth) {
        ++m_at;
        out.kind = JsonValue::Kind::Array;
        // The empty array is settled first because the loop wants a value after the bracket and
        // after each comma, which also makes "[1,]" fail.
        if (take(']'))
            return true;
        do {
            // The element is built in place. The reference stays valid during the nested call,
            // which adds only to the element's own vectors.
            out.items.emplace_back();
            if (!value(out.items.back(), depth + 1))
                return false;
        } while (take(','));
        return take(']');
    }

    bool object(JsonValue& out, int depth) {
        ++m_at;
        out.kind = JsonValue::Kind::Object;
        if (take('}'))
            return true;
        do {
            space();
            if (m_at >= m_text.size() || m_text[m_at] != '"')
                return false;
            std::string key;
            if (!string(key) || !take(':'))
                return false;
            // Duplicate names are all kept, in order; member decides which one counts.
            out.members.emplace_back(std::move(key), JsonValue{});
            if (!value(out.members.back().second, depth + 1))
                return false;
        } while (take(','));
        return take('}');
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

std::optional<JsonValue> parseJson(std::string_view text) {
    Reader reader(text);
    JsonValue v;
    if (!reader.value(v, 0) || !reader.finished())
        return std::nullopt;
    return v;
}

} // namespace vantorello::wayland
