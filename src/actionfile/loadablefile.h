// Reading a file only when it can be an action set: a regular file no larger than the
// largest valid one. A pipe, a device or a huge file is refused without blocking and without
// being read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vantorello {

// The whole file, or false with the reason in words.
bool readLoadable(const std::filesystem::path& path, std::size_t maxsize, std::string& bytes,
                  std::string& reason);

} // namespace vantorello
