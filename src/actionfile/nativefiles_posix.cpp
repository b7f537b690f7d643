#include "nativefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorello::nativefiles {

namespace {
int openfile(const std::filesystem::path& p, int flags) {
    return ::open(p.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
}
} // namespace

std::filesystem::path pathofname(const std::string& name) {
    return std::filesystem::path(name);
}

int openforwriting(const std::filesystem::path& p) {
    return openfile(p, O_WRONLY);
}

int createnew(const std::filesystem::path& p) {
    return openfile(p, O_WRONLY | O_CREAT | O_EXCL);
}

long writesome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

bool flushtodisk(int fd) {
    return ::fsync(fd) == 0;
}

bool closefile(int fd) {
    return ::close(fd) == 0;
}

bool markedreadonly(const std::filesystem::file_status&) {
    // The open for writing decides, as the mode bits are what it checks.
    return false;
}

void takeownerandmode(int fd, const std::filesystem::path& replaced) {
    // Best effort: a folder on a file system without owners or modes still saves.
    struct stat st {};
    if (::stat(replaced.c_str(), &st) == 0) {
        [[maybe_unused]] const int owner = ::fchown(fd, st.st_uid, st.st_gid);
        [[maybe_unused]] const int mode = ::fchmod(fd, st.st_mode & 07777);
    }
}

void flushfolder(const std::filesystem::path& folder) {
    // A folder that cannot be synced is no failure of the save.
    const int fd = openfile(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace vantorello::nativefiles
