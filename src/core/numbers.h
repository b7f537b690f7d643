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
FieldNumber readnumber(std::string_view text);

// To the nearest integer, halves to the even neighbour, clamped into the type's range.
std::int32_t roundto32(double value);
std::int16_t roundto16(double value);
std::int16_t clampto16(std::int32_t value);

// A field's text as a stored number: no number reads 0.
inline std::int32_t fieldvalue32(std::string_view text) {
    return roundto32(readnumber(text).value);
}

// "42", "-7": no blank, no plus sign.
std::string plaindecimal(std::int64_t value);
// " 42", "-7": a blank in the sign position.
std::string signedtext(std::int64_t value);

} // namespace vantorello
