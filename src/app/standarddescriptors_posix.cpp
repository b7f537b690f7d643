#include "app/standarddescriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vantorello {

namespace {

bool isClosed(int fd) {
    return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

// The null device on exactly that number. The lowest free number is taken by open, and
// the lower ones are open by now, but a dup2 makes sure of it.
void openNull(int fd) {
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0 || opened == fd)
        return;
    ::dup2(opened, fd);
    ::close(opened);
}

} // namespace

StandardDescriptors openClosedStandardDescriptors() {
    StandardDescriptors closed;
    for (int fd = 0; fd <= 2; ++fd) {
        const bool wasClosed = isClosed(fd);
        if (wasClosed)
            openNull(fd);
        if (fd == 1)
            closed.outputClosed = wasClosed;
    }
    return closed;
}

} // namespace vantorello
