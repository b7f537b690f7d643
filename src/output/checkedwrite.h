// Output the user asked for and must get whole (--help, --version): the write is checked,
// at the flush as well, the GNU way, so a full disk or a closed output is an error.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vantorello {

// Writes and flushes the text. False, with the reason in words, when it did not all arrive;
// wasClosed: the stream's descriptor was closed when the program started (and is now the
// null device, where nothing arrives).
bool checkedWrite(std::FILE* out, std::string_view text, bool wasClosed, std::string& reason);

} // namespace vantorello
