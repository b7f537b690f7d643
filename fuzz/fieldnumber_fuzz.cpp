// Arbitrary text through the editor fields' number reading. Whatever the input: blanks,
// tabs and line feeds anywhere change nothing, a character that cannot continue a number
// changes nothing when appended, no number reads 0, the roundings stay in their widths and
// round halves to even, and plain integers read as themselves.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "core/numbers.h"

using namespace vantorello;

namespace {

void require(bool ok, const char* what, std::string_view text) {
    if (!ok) {
        std::fprintf(stderr, "field number reading: %s for \"%.*s\"\n", what,
                     static_cast<int>(text.size()), text.data());
        std::abort();
    }
}

bool same(const FieldNumber& a, const FieldNumber& b) {
    return a.found == b.found &&
           (a.value == b.value || (std::isnan(a.value) && std::isnan(b.value)));
}

// The text is an optional sign and 1..15 decimal digits, nothing else.
bool plainInteger(std::string_view s, std::int64_t& out) {
    std::size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t digits = s.size() - i;
    if (digits == 0 || digits > 15)
        return false;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), out);
    if (r.ec != std::errc())
        return false;
    if (s[0] == '-')
        out = -out;
    return true;
}

template <typename T> void checkRounding(double v, T r, std::string_view text) {
    constexpr double lo = std::numeric_limits<T>::min();
    constexpr double hi = std::numeric_limits<T>::max();
    if (std::isnan(v)) {
        require(r == 0, "NaN did not round to 0", text);
        return;
    }
    if (v <= lo) {
        require(r == std::numeric_limits<T>::min(), "not clamped to the lowest value", text);
        return;
    }
    if (v >= hi) {
        require(r == std::numeric_limits<T>::max(), "not clamped to the highest value", text);
        return;
    }
    const double off = static_cast<double>(r) - v;
    require(std::fabs(off) <= 0.5, "rounded to a farther integer", text);
    if (std::fabs(off) == 0.5)
        require(r % 2 == 0, "a half did not round to the even neighbour", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FieldNumber n = readNumber(text);

    if (!n.found)
        require(n.value == 0 && fieldValue32(text) == 0, "no number did not read 0", text);

    std::string squeezed;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            squeezed.push_back(c);
    require(same(readNumber(squeezed), n), "blanks changed the number", text);
    // No number of any kind (decimal, &H, &O, exponent) goes on with an x.
    require(same(readNumber(std::string(text) + "x"), n), "a trailing x changed the number", text);

    std::int64_t plain = 0;
    if (plainInteger(squeezed, plain))
        require(n.found && n.value == static_cast<double>(plain),
                "a plain integer read as something else", text);

    checkRounding<std::int32_t>(n.value, roundTo32(n.value), text);
    checkRounding<std::int16_t>(n.value, roundTo16(n.value), text);
    require(fieldValue32(text) == roundTo32(n.value), "fieldValue32 is not the rounded number",
            text);
    require(roundTo16(n.value) == clampTo16(roundTo32(n.value)),
            "16-bit rounding differs from the 32-bit one clamped", text);
    return 0;
}
