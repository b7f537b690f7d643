/*
 * Makes memory files to pass by descriptor. sharedText builds on sharedFile and seals its file
 * only after the last write, as the seal forbids further writing.
 */
#include "sharedfile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>

namespace vantorello::wayland {

int sharedFile(std::size_t size) {
    // Without MFD_ALLOW_SEALING the seals that sharedText adds would be refused.
    const int fd = memfd_create("vantorello", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int sharedText(const std::string& text, std::size_t& size) {
    size = text.size() + 1;
    const int fd = sharedFile(size);
    if (fd < 0)
        return -1;
    const char* data = text.c_str();
    std::size_t left = size;
    while (left > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            return -1;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The compositor maps it read-only; nothing may change it under the reader.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE);
    return fd;
}

} // namespace vantorello::wayland
