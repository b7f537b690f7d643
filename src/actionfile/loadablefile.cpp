#include "loadablefile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "filereason.h"

namespace vantorello {

namespace {

#ifdef _WIN32
using Stat = struct _stat64;
int statpath(const std::filesystem::path& p, Stat& st) {
    return ::_wstat64(p.c_str(), &st);
}
int openread(const std::filesystem::path& p) {
    return ::_wopen(p.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int statfd(int fd, Stat& st) {
    return ::_fstat64(fd, &st);
}
int readsome(int fd, char* into, std::size_t size) {
    return ::_read(fd, into, static_cast<unsigned>(size));
}
int closefd(int fd) {
    return ::_close(fd);
}
#else
using Stat = struct stat;
int statpath(const std::filesystem::path& p, Stat& st) {
    return ::stat(p.c_str(), &st);
}
// A FIFO opened without O_NONBLOCK waits for a writer; a serial line for its carrier.
int openread(const std::filesystem::path& p) {
    return ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
int statfd(int fd, Stat& st) {
    return ::fstat(fd, &st);
}
ssize_t readsome(int fd, char* into, std::size_t size) {
    return ::read(fd, into, size);
}
int closefd(int fd) {
    return ::close(fd);
}
#endif

// False with the reason when what the status describes cannot be an action set.
bool canbeactionset(const Stat& st, std::size_t maxsize, std::string& reason) {
    const auto mode = st.st_mode & S_IFMT;
    if (mode == S_IFDIR) {
        reason = "This is a folder, not a file.";
        return false;
    }
    if (mode != S_IFREG) {
#ifndef _WIN32
        if (mode == S_IFIFO)
            reason = "This is a named pipe, not a file.";
        else if (mode == S_IFSOCK)
            reason = "This is a socket, not a file.";
        else
#endif
            reason = "This is a device, not a file.";
        return false;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxsize) {
        reason = "The file is larger than an action set can be (" + std::to_string(maxsize) +
                 " bytes at most).";
        return false;
    }
    return true;
}

} // namespace

bool readloadable(const std::filesystem::path& path, std::size_t maxsize, std::string& bytes,
                  std::string& reason) {
    // Looked at before it is opened: opening some devices does something by itself.
    Stat st{};
    if (statpath(path, st) != 0) {
        reason = filereason(errno, FileUse::read);
        return false;
    }
    if (!canbeactionset(st, maxsize, reason))
        return false;
    const int fd = openread(path);
    if (fd < 0) {
        reason = filereason(errno, FileUse::read);
        return false;
    }
    // What was opened is what counts: the name may have been replaced in between.
    bool ok = statfd(fd, st) == 0 && canbeactionset(st, maxsize, reason);
    if (ok) {
        // Room for what the file holds and one byte more, which shows a file that grew since;
        // never beyond one byte past the bound.
        const std::size_t limit = maxsize + 1;
        const auto size = static_cast<std::size_t>(st.st_size);
        bytes.assign(size < maxsize ? size + 1 : limit, '\0');
        std::size_t have = 0;
        for (;;) {
            if (have == bytes.size())
                bytes.resize(std::min(limit, bytes.size() * 2));
            const auto n = readsome(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                reason = filereason(errno, FileUse::read);
                ok = false;
                break;
            }
            if (n == 0)
                break;
            have += static_cast<std::size_t>(n);
            if (have > maxsize) {
                reason = "The file is larger than an action set can be (" +
                         std::to_string(maxsize) + " bytes at most).";
                ok = false;
                break;
            }
        }
        bytes.resize(ok ? have : 0);
    } else if (reason.empty()) {
        reason = filereason(errno, FileUse::read);
    }
    closefd(fd);
    return ok;
}

} // namespace vantorello
