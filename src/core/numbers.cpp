/*
 * Reads numbers out of free text and brings them into fixed integer ranges. readNumber drops the
 * blanks, takes either the & forms or a decimal number from the front, and ignores what follows;
 * it yields a double, which roundTo32 and roundTo16 turn into an integer. Out-of-range values end
 * at the nearest limit instead of wrapping.
 */
#include "numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vantorello {

namespace {

bool ignored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigitIn(char c, int base) {
    if (base == 8)
        return c >= '0' && c <= '7';
    if (base == 16)
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    return c >= '0' && c <= '9';
}

// Sums in a double, so a long row of digits loses precision rather than overflowing. For "&H1F":
// 1, then 1 * 16 + 15 = 31. Without a valid digit, found stays as it was.
double radixValue(const std::string& s, std::size_t pos, int base, bool& found) {
    double v = 0;
    for (; pos < s.size() && isDigitIn(s[pos], base); ++pos) {
        found = true;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[pos])));
        v = v * base + (c >= 'a' ? c - 'a' + 10 : c - '0');
    }
    return v;
}

// NaN and the limits are dealt with before the cast, because casting a double that does not fit
// the integer type is undefined.
template <typename T> T roundClamped(double value) {
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value); // default rounding: halves to even
    if (r <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

} // namespace

FieldNumber readNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!ignored(c))
            s.push_back(c);

    FieldNumber out;
    // Once a second character follows the &, the decimal path is closed: "&5" is no number.
    if (s.size() >= 2 && s[0] == '&') {
        const char r = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        if (r == 'H' || r == 'O')
            out.value = radixValue(s, 2, r == 'H' ? 16 : 8, out.found);
        return out;
    }

    // Find the extent of the leading decimal number, then let strtod convert exactly that.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "." are
    // not.
    std::size_t digits = 0;
    for (; i < s.size() && isDigitIn(s[i], 10); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigitIn(s[i], 10); ++i)
            ++digits;
    if (digits == 0)
        return out;
    std::size_t end = i;
    // The exponent belongs to the number only if a digit follows: "12e+" reads as 12, "3d2" as
    // 300.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && isDigitIn(s[j], 10)) {
            while (j < s.size() && isDigitIn(s[j], 10))
                ++j;
            end = j;
        }
    }
    // strtod does not know d as an exponent letter, so it becomes e.
    std::string number = s.substr(0, end);
    for (char& c : number)
        if (c == 'd' || c == 'D')
            c = 'e';
    // A huge exponent such as "1e999" gives infinity, which the rounding functions clamp to the
    // largest value.
    out.value = std::strtod(number.c_str(), nullptr);
    out.found = true;
    return out;
}

std::int32_t roundTo32(double value) {
    return roundClamped<std::int32_t>(value);
}
std::int16_t roundTo16(double value) {
    return roundClamped<std::int16_t>(value);
}

std::int16_t clampTo16(std::int32_t value) {
    if (value < std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    if (value > std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(value);
}

// The sum must be made in 64 bits before the call, as the tremble step does: 2147483647 + 3 then
// stays at 2147483647.
std::int32_t clampTo32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::string plainDecimal(std::int64_t value) {
    return std::to_string(value);
}

std::string signedText(std::int64_t value) {
    if (value < 0)
        return std::to_string(value);
    // Built up in place: GCC 12 warns falsely (-Wrestrict) on " " + std::to_string(...).
    std::string text(1, ' ');
    text += std::to_string(value);
    return text;
}

} // namespace vantorello
