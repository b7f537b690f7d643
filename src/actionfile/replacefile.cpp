#include "replacefile.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "filereason.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantorello {

namespace fs = std::filesystem;

namespace {

// The thin layer over the C runtime's descriptors, which std::fstream does not expose.
#ifdef _WIN32
int openfile(const fs::path& p, int flags, int mode = _S_IREAD | _S_IWRITE) {
    return _wopen(p.c_str(), flags | _O_BINARY | _O_NOINHERIT, mode);
}
int writesome(int fd, const char* data, std::size_t size) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return _write(fd, data, chunk);
}
int syncfile(int fd) {
    return _commit(fd);
}
int closefile(int fd) {
    return _close(fd);
}
constexpr int writeonly = _O_WRONLY;
constexpr int createnew = _O_WRONLY | _O_CREAT | _O_EXCL;
#else
int openfile(const fs::path& p, int flags, int mode = 0666) {
    return ::open(p.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
}
ssize_t writesome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}
int syncfile(int fd) {
    return ::fsync(fd);
}
int closefile(int fd) {
    return ::close(fd);
}
constexpr int writeonly = O_WRONLY;
constexpr int createnew = O_WRONLY | O_CREAT | O_EXCL;
#endif

// The file a chain of symbolic links ends at; nothing for a loop.
std::optional<fs::path> followlinks(fs::path p) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return p;
        fs::path to = fs::read_symlink(p, ec);
        if (ec)
            return std::nullopt;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return std::nullopt;
}

// A plain overwrite opens the file for writing; the rename alone would not notice that
// the file is read-only.
bool maybewritten(const fs::path& p, const fs::file_status& status) {
#ifdef _WIN32
    // The read-only attribute stops every user on Windows; wine as root would let it pass.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        errno = EACCES;
        return false;
    }
#else
    (void)status;
#endif
    const int fd = openfile(p, writeonly);
    if (fd < 0)
        return false;
    closefile(fd);
    return true;
}

bool writeall(int fd, std::string_view bytes) {
    errno = 0;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const auto n = writesome(fd, data, left);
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

// A fresh file beside the target, hidden on POSIX, with a name no other writer holds. The
// name is short and of its own, so it fits wherever the target's name fits.
int createbeside(const fs::path& target, fs::path& temp) {
    std::mt19937_64 gen(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = ".vtlsave." + std::to_string(gen() % 1000000000) + ".tmp";
        temp = target.parent_path() / name;
        const int fd = openfile(temp, createnew);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

#ifndef _WIN32
// Makes the rename itself durable; a folder that cannot be synced is no failure of the save.
void syncfolder(const fs::path& folder) {
    const int fd = openfile(folder.empty() ? fs::path(".") : folder, O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        closefile(fd);
    }
}
#endif

} // namespace

bool replacefile(const fs::path& link, std::string_view bytes, std::string& reason) {
    const std::optional<fs::path> target = followlinks(link);
    if (!target) {
        reason = filereason(ELOOP, FileUse::write);
        return false;
    }
    if (target->filename().empty()) {
        reason = filereason(EISDIR, FileUse::write);
        return false;
    }

    std::error_code ec;
    const fs::file_status old = fs::status(*target, ec);
    const bool existed = fs::exists(old);
    if (existed && fs::is_directory(old)) {
        reason = filereason(EISDIR, FileUse::write);
        return false;
    }
    // A device or pipe would be swapped for a plain file by the rename.
    if (existed && !fs::is_regular_file(old)) {
        reason = "This is a device or a pipe, not a file; it is not replaced.";
        return false;
    }
    if (existed && !maybewritten(*target, old)) {
        reason = filereason(errno == 0 ? EACCES : errno, FileUse::write);
        return false;
    }

    fs::path temp;
    const int fd = createbeside(*target, temp);
    if (fd < 0) {
        const int error = errno;
        // The file itself may be writable: what is missing is the new file beside it, without
        // which a failure part-way could leave it half written.
        if (error == EACCES || error == EPERM)
            reason = "The folder does not allow new files; save elsewhere.";
        else
            reason = filereason(error, FileUse::write);
        return false;
    }
#ifndef _WIN32
    if (existed) {
        // Best effort: a folder on a file system without owners or modes still saves.
        struct stat st {};
        if (::stat(target->c_str(), &st) == 0) {
            [[maybe_unused]] const int owner = ::fchown(fd, st.st_uid, st.st_gid);
            [[maybe_unused]] const int mode = ::fchmod(fd, st.st_mode & 07777);
        }
    }
#endif
    bool ok = writeall(fd, bytes) && syncfile(fd) == 0;
    int error = ok ? 0 : errno;
    if (closefile(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        fs::rename(temp, *target, ec);
        ok = !ec;
        error = ec.value();
    }
    if (!ok) {
        reason = filereason(error, FileUse::write);
        fs::remove(temp, ec);
        return false;
    }
#ifndef _WIN32
    syncfolder(target->parent_path());
#endif
    return true;
}

bool replacefile(const fs::path& link, std::string_view bytes) {
    std::string reason;
    return replacefile(link, bytes, reason);
}

} // namespace vantorello
