// What went wrong with a file, in the words of the line that follows a load's or a save's
// message.
#pragma once

#include <string>

namespace vantorello {

enum class FileUse { Read, Write };

// A sentence for the system's error number as reading or writing a file met it.
std::string fileReason(int error, FileUse use);

} // namespace vantorello
