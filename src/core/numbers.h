// Numbers as the editor fields and the status line read and write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorello {

struct FieldNumber {
    double value = 0;
    bool found = false; // false when the text holds no number at all
};

// The longest leading number of the text: sign, fraction, exponent, &H hex or &O octal;
// blanks, tabs and line feeds anywhere are ignored.
FieldNumber readNumber(std::string_view text);

// To the nearest integer, halves to the even neighbour, clamped into the type's range.
std::int32_t roundTo32(double value);
std::int16_t roundTo16(double value);
std::int16_t clampTo16(std::int32_t value);
std::int32_t clampTo32(std::int64_t value);

// A field's text as a stored number: no number reads 0.
inline std::int32_t fieldValue32(std::string_view text) {
    return roundTo32(readNumber(text).value);
}

// "42", "-7": no blank, no plus sign.
std::string plainDecimal(std::int64_t value);
// " 42", "-7": a blank in the sign position.
std::string signedText(std::int64_t value);

} // namespace vantorello
