/*
 * Converts between UTF-8 and Windows-1252 with code points as the middle step both ways.
 * Validating and decoding share one strict sequence reader, which reports bad input as length 0:
 * the validator then gives up, while the decoder takes that one byte as Windows-1252 and goes on.
 * Nothing is kept between calls.
 */
#include "textcodec.h"

#include <array>

namespace vantorello {

namespace {

// 0x80..0x9F; the five unassigned bytes keep their C1 control code points, as Windows'
// own conversion does, so every byte survives a round trip.
constexpr std::array<char32_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the UTF-8 sequence starting at i and its code point; 0 when invalid.
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& cp) {
    // The caller must keep i below s.size(). cp may be overwritten even when 0 is returned, so it
    // counts only with a nonzero length.
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; without this check the loop below
    // would read past the end.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min refuses overlong forms: C1 81 would give 0x41, which is below 0x80 and has a one-byte
    // form. Surrogates and values above 0x10FFFF are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

int cp1252FromUnicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // The position gives the byte: 0x20AC is entry 0, so its byte is 0x80. U+0080 is not in the
    // table and ends at -1.
    for (std::size_t i = 0; i < high.size(); ++i)
        if (high[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

char32_t unicodeFromCp1252(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return high[byte - 0x80];
    return byte;
}

bool validUtf8(std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8Sequence(s, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8Sequence(s, i, cp);
        if (n == 0) {
            // Just one byte is used up, so the next one is tried afresh: E9 20 gives U+00E9, then
            // a space.
            out.push_back(unicodeFromCp1252(static_cast<std::uint8_t>(s[i])));
            ++i;
        } else {
            out.push_back(cp);
            i += n;
        }
    }
    return out;
}

std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC splits into 2, 02 and 2C, which gives E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text)
        out += encodeUtf8(cp);
    return out;
}

// utf8 must not view out, which is emptied before the text is read. On failure out holds the
// characters converted before the one without a byte.
bool toCp1252(std::string_view utf8, std::string& out) {
    out.clear();
    for (char32_t cp : decodeUtf8(utf8)) {
        const int b = cp1252FromUnicode(cp);
        if (b < 0)
            return false;
        out.push_back(static_cast<char>(b));
    }
    return true;
}

std::string fromCp1252(std::string_view bytes) {
    std::string out;
    for (char c : bytes)
        out += encodeUtf8(unicodeFromCp1252(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace vantorello
