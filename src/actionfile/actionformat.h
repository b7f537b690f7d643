// The bytes of a .vtl file: ten records of ten lines for slots 0..nbactions-1, each line
// ended by CR LF. Kept apart from the file system so the reader can be fuzzed.
#pragma once

#include <string>
#include <string_view>

#include "core/actiontable.h"

namespace vantorello {

// Windows-1252 when every text has a byte there, as older installations wrote; UTF-8
// otherwise. False when a text holds a line feed: its line would split and every later
// field would shift.
bool encodeactions(const ActionTable& table, std::string& bytes);

// Each record fills the slot its own number names; reading ends once that number reaches
// nbactions-1 or nbactions. On any failure (too few lines, a slot number out of range, a
// number line that is not a number of its width) the table is left as it was.
bool decodeactions(std::string_view bytes, ActionTable& table);

} // namespace vantorello
