// What both platforms share, built on their own calls.
#include "nativefiles/nativefiles.h"

#include <cerrno>

namespace vantorello::nativeFiles {

bool writeAll(int fd, std::string_view bytes) {
    errno = 0;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long n = writeSome(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0 && errno == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace vantorello::nativeFiles
