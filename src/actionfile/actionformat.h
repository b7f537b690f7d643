// The bytes of a .vtl file: ten records of ten lines for slots 0..nbactions-1, each line
// ended by CR LF. Kept apart from the file system so the reader can be fuzzed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/actiontable.h"
#include "extrasection.h"

namespace vantorello {

// The longest text (kind name or text to type) a file carries, in UTF-16 code units: what
// the editor's fields hold, so every text the editor shows is saved whole and every text a
// file holds fits the editor.
inline constexpr std::size_t textLimit = 32767;

// The largest file that can be an action set: per record the marker, the slot number, three
// 32-bit and three 16-bit numbers, each with its blanks, and two texts of textLimit units at
// three UTF-8 bytes each (a character that takes four bytes takes two units), every line
// ended by CR LF; then the longest extra section. 2,376,659 bytes; a larger file is refused
// before it is read.
inline constexpr std::size_t maxFileSize =
    static_cast<std::size_t>(nbActions) *
        ((3 + 2) + (3 + 2) + 3 * (12 + 2) + 3 * (7 + 2) + 2 * (3 * textLimit + 2)) +
    extraSectionMaxSize;
static_assert(maxFileSize == 2376659);

// Whether a text can be held by the editor and carried by a file: within textLimit and free
// of control characters other than Tab (a line break would split its line; a file must not
// type a key the user never saw; C1 controls and the line and paragraph separators count as
// such too). The reason in words when not.
bool textFits(std::string_view utf8, std::string& reason);

// Windows-1252, the encoding of .vtl files, when every text has a byte there; UTF-8
// otherwise. False, with the reason, when a text of slots 0..nbactions-1 does not fit.
bool encodeActions(const ActionTable& table, std::string& bytes, std::string& reason);
bool encodeActions(const ActionTable& table, std::string& bytes);

// The ten records fill slots 0..nbActions-1 and carry their numbers in that order; the lines
// after the last are the set's extra section, which fills the table's options (at their
// defaults without one). On any failure (too few lines, a slot number out of range or out of
// order, a number line that is not a number of its width, a text that does not fit, a bad
// line in the extra section) the table is left as it was and the reason names the line.
// After a good read slot nbActions, which no file addresses, is back in its start-up state.
bool decodeActions(std::string_view bytes, ActionTable& table, std::string& reason);
bool decodeActions(std::string_view bytes, ActionTable& table);

} // namespace vantorello
