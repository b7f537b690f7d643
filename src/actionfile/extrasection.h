// The lines after a .vtl file's tenth record, which readers from before them never read:
// the marker line, then one "key value" line each for what a set holds beyond its actions'
// fields. Keys this version does not know are kept and written back as they were.
//
//   [extra]
//   step-ms 10
//   stop-rounds 10
//   stop-after 1h30m
//   at-pointer 1 4
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/setoptions.h"

namespace vantorello {

inline constexpr std::string_view extraMarker = "[extra]";

// Every line of the section, the marker left out, takes at most this many bytes in UTF-8
// (whatever the file's encoding, so that it fits again when written in the other), and
// there are at most this many lines: each known key once, and as many unknown ones as leave
// room for them, so that a set read is always a set that can be written.
inline constexpr std::size_t extraLineLimit = 4096;
inline constexpr std::size_t extraLinesLimit = 100;
inline constexpr std::size_t knownExtraKeys = 4;
inline constexpr std::size_t keptLinesLimit = extraLinesLimit - knownExtraKeys;

// The most bytes the section takes in a file, each line ended by CR LF.
inline constexpr std::size_t extraSectionMaxSize =
    extraMarker.size() + 2 + extraLinesLimit * (extraLineLimit + 2);

// Reads the section from the bytes that follow the tenth record; decode turns a line of the
// file into UTF-8. Bytes that do not begin with the marker line are ignored, as they always
// were, and leave the options at their defaults. Within the section every line must be a
// known key with a valid value (each known key once) or an unknown key, else false with the
// reason naming the line, counted from firstLineNumber for the first line of rest, and the
// options untouched.
bool readExtraSection(std::string_view rest, int firstLineNumber,
                      const std::function<std::string(std::string_view)>& decode,
                      SetOptions& options, std::string& reason);

// The section's lines in UTF-8, without line ends, marker first; none when every option is
// at its default and nothing was kept.
std::vector<std::string> extraSectionLines(const SetOptions& options);

} // namespace vantorello
