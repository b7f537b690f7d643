#include "replacefile.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "filereason.h"
#include "nativefiles/nativefiles.h"

namespace vantorello {

namespace fs = std::filesystem;
namespace nf = nativeFiles;

namespace {

// The file a chain of symbolic links ends at; nothing for a loop.
std::optional<fs::path> followLinks(fs::path p) {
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
bool maybeWritten(const fs::path& p, const fs::file_status& status) {
    if (nf::markedReadOnly(status)) {
        errno = EACCES;
        return false;
    }
    const int fd = nf::openForWriting(p);
    if (fd < 0)
        return false;
    nf::closeFile(fd);
    return true;
}

// A fresh file beside the target, hidden on POSIX, with a name no other writer holds. The
// name is short and of its own, so it fits wherever the target's name fits.
int createBeside(const fs::path& target, fs::path& temp) {
    std::mt19937_64 gen(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = ".vtlsave." + std::to_string(gen() % 1000000000) + ".tmp";
        temp = target.parent_path() / name;
        const int fd = nf::createNew(temp);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool replaceFile(const fs::path& link, std::string_view bytes, std::string& reason) {
    const std::optional<fs::path> target = followLinks(link);
    if (!target) {
        reason = fileReason(ELOOP, FileUse::Write);
        return false;
    }
    if (target->filename().empty()) {
        reason = fileReason(EISDIR, FileUse::Write);
        return false;
    }

    std::error_code ec;
    const fs::file_status old = fs::status(*target, ec);
    const bool existed = fs::exists(old);
    if (existed && fs::is_directory(old)) {
        reason = fileReason(EISDIR, FileUse::Write);
        return false;
    }
    // A device or pipe would be swapped for a plain file by the rename.
    if (existed && !fs::is_regular_file(old)) {
        reason = "This is a device or a pipe, not a file; it is not replaced.";
        return false;
    }
    if (existed && !maybeWritten(*target, old)) {
        reason = fileReason(errno == 0 ? EACCES : errno, FileUse::Write);
        return false;
    }

    fs::path temp;
    const int fd = createBeside(*target, temp);
    if (fd < 0) {
        const int error = errno;
        // The file itself may be writable: what is missing is the new file beside it, without
        // which a failure part-way could leave it half written.
        if (error == EACCES || error == EPERM)
            reason = "The folder does not allow new files; save elsewhere.";
        else
            reason = fileReason(error, FileUse::Write);
        return false;
    }
    if (existed)
        nf::takeOwnerAndMode(fd, *target);
    bool ok = nf::writeAll(fd, bytes) && nf::flushToDisk(fd);
    int error = ok ? 0 : errno;
    if (!nf::closeFile(fd) && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        fs::rename(temp, *target, ec);
        ok = !ec;
        error = ec.value();
    }
    if (!ok) {
        reason = fileReason(error, FileUse::Write);
        fs::remove(temp, ec);
        return false;
    }
    nf::flushFolder(target->parent_path());
    return true;
}

} // namespace vantorello
