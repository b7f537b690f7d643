// UTF-8 and Windows-1252, the two encodings the program's texts meet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorello {

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int cp1252fromunicode(char32_t codepoint);
char32_t unicodefromcp1252(std::uint8_t byte);

bool validutf8(std::string_view text);
// Invalid bytes decode as the Windows-1252 character of that byte.
std::u32string decodeutf8(std::string_view text);
std::string encodeutf8(char32_t codepoint);
std::string encodeutf8(std::u32string_view text);

// Whole texts; tocp1252 fails (returns false) when a character has no byte.
bool tocp1252(std::string_view utf8, std::string& out);
std::string fromcp1252(std::string_view bytes);

} // namespace vantorello
