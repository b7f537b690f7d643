#include "nativefiles/nativefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorello::nativeFiles {

namespace {
int openFile(const std::filesystem::path& p, int flags) {
    return ::open(p.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
}

FileFacts factsOf(const struct stat& st) {
    FileFacts facts;
    switch (st.st_mode & S_IFMT) {
    case S_IFREG:
        facts.type = FileType::Regular;
        break;
    case S_IFDIR:
        facts.type = FileType::Folder;
        break;
    case S_IFIFO:
        facts.type = FileType::Pipe;
        break;
    case S_IFSOCK:
        facts.type = FileType::Socket;
        break;
    default:
        facts.type = FileType::Device;
        break;
    }
    facts.size = st.st_size;
    return facts;
}
} // namespace

std::filesystem::path pathOfName(const std::string& name) {
    return std::filesystem::path(name);
}

bool describe(const std::filesystem::path& p, FileFacts& facts) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return false;
    facts = factsOf(st);
    return true;
}

bool describe(int fd, FileFacts& facts) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    facts = factsOf(st);
    return true;
}

int openForWriting(const std::filesystem::path& p) {
    return openFile(p, O_WRONLY);
}

int createNew(const std::filesystem::path& p) {
    return openFile(p, O_WRONLY | O_CREAT | O_EXCL);
}

int openForReading(const std::filesystem::path& p) {
    // A FIFO opened without O_NONBLOCK waits for a writer; a serial line for its carrier.
    return openFile(p, O_RDONLY | O_NONBLOCK);
}

long writeSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

long readsome(int fd, char* into, std::size_t size) {
    return ::read(fd, into, size);
}

int descriptorOf(std::FILE* stream) {
    return fileno(stream);
}

bool flushToDisk(int fd) {
    return ::fsync(fd) == 0;
}

bool closeFile(int fd) {
    return ::close(fd) == 0;
}

bool markedReadOnly(const std::filesystem::file_status&) {
    // The open for writing decides, as the mode bits are what it checks.
    return false;
}

void takeOwnerAndMode(int fd, const std::filesystem::path& replaced) {
    // Best effort: a folder on a file system without owners or modes still saves.
    struct stat st {};
    if (::stat(replaced.c_str(), &st) == 0) {
        [[maybe_unused]] const int owner = ::fchown(fd, st.st_uid, st.st_gid);
        [[maybe_unused]] const int mode = ::fchmod(fd, st.st_mode & 07777);
    }
}

void flushFolder(const std::filesystem::path& folder) {
    // A folder that cannot be synced is no failure of the save.
    const int fd = openFile(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace vantorello::nativeFiles
