// UTF-8 and Windows-1252, the two encodings the program's texts meet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorello {

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int cp1252FromUnicode(char32_t codePoint);
char32_t unicodeFromCp1252(std::uint8_t byte);

bool validUtf8(std::string_view text);
// Invalid bytes decode as the Windows-1252 character of that byte.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t codePoint);
std::string encodeUtf8(std::u32string_view text);

// Whole texts; toCp1252 fails (returns false) when a character has no byte.
bool toCp1252(std::string_view utf8, std::string& out);
std::string fromCp1252(std::string_view bytes);

} // namespace vantorello
