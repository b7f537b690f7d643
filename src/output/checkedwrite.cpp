#include "output/checkedwrite.h"

#include <cerrno>
#include <cstring>

namespace vantorello {

bool checkedWrite(std::FILE* out, std::string_view text, bool wasClosed, std::string& reason) {
    if (wasClosed) {
        reason = "standard output is closed";
        return false;
    }
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool flushed = std::fflush(out) == 0;
    if (written && flushed && !std::ferror(out))
        return true;
    reason = errno != 0 ? std::strerror(errno) : "the output failed";
    return false;
}

} // namespace vantorello
