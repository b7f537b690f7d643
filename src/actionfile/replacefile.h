// Replacing a file's contents so that a failure part-way never leaves it half written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorello {

// Writes the bytes to a new file in the target's folder, flushes it to the disk and renames
// it over the target; on any failure the target is as it was and the new file is gone.
// A symbolic link is followed and the file it names is replaced. An existing target keeps
// its permissions, and one that may not be written is refused, as a plain overwrite would.
// The reason, in words, when it fails.
bool replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string& reason);

} // namespace vantorello
