#include "app/standarddescriptors.h"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vantorello {

#ifdef _WIN32
// A windowed program finds its console, or none, by its own rules.
StandardDescriptors openclosedstandarddescriptors() {
    return {};
}
#else
namespace {

bool isclosed(int fd) {
    return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

// The null device on exactly that number. The lowest free number is taken by open, and
// the lower ones are open by now, but a dup2 makes sure of it.
void opennull(int fd) {
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0 || opened == fd)
        return;
    ::dup2(opened, fd);
    ::close(opened);
}

} // namespace

StandardDescriptors openclosedstandarddescriptors() {
    StandardDescriptors closed;
    bool* flags[] = {&closed.inputclosed, &closed.outputclosed, &closed.errorclosed};
    for (int fd = 0; fd <= 2; ++fd) {
        *flags[fd] = isclosed(fd);
        if (*flags[fd])
            opennull(fd);
    }
    return closed;
}
#endif

} // namespace vantorello
