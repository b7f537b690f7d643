#include "nativefiles/nativefiles.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace vantorello::nativeFiles {

namespace {
int openFile(const std::filesystem::path& p, int flags) {
    return _wopen(p.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

FileFacts factsOf(const struct _stat64& st) {
    FileFacts facts;
    // Whatever is neither a file nor a folder (a console, a printer) is a device here.
    const auto type = st.st_mode & _S_IFMT;
    facts.type = type == _S_IFREG   ? FileType::Regular
                 : type == _S_IFDIR ? FileType::Folder
                                    : FileType::Device;
    facts.size = st.st_size;
    return facts;
}
} // namespace

std::filesystem::path pathOfName(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

bool describe(const std::filesystem::path& p, FileFacts& facts) {
    struct _stat64 st {};
    if (_wstat64(p.c_str(), &st) != 0)
        return false;
    facts = factsOf(st);
    return true;
}

bool describe(int fd, FileFacts& facts) {
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0)
        return false;
    facts = factsOf(st);
    return true;
}

int openForWriting(const std::filesystem::path& p) {
    return openFile(p, _O_WRONLY);
}

int createNew(const std::filesystem::path& p) {
    return openFile(p, _O_WRONLY | _O_CREAT | _O_EXCL);
}

int openForReading(const std::filesystem::path& p) {
    return openFile(p, _O_RDONLY);
}

long writeSome(int fd, const char* data, std::size_t size) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return _write(fd, data, chunk);
}

long readsome(int fd, char* into, std::size_t size) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return _read(fd, into, chunk);
}

int descriptorOf(std::FILE* stream) {
    return _fileno(stream);
}

bool flushToDisk(int fd) {
    return _commit(fd) == 0;
}

bool closeFile(int fd) {
    return _close(fd) == 0;
}

bool markedReadOnly(const std::filesystem::file_status& status) {
    // The read-only attribute stops every user on Windows; wine as root would let it pass.
    return (status.permissions() & std::filesystem::perms::owner_write) ==
           std::filesystem::perms::none;
}

void takeOwnerAndMode(int, const std::filesystem::path&) {
    // Nothing to take: Windows gives the new file the access rules the folder passes on.
}

void flushFolder(const std::filesystem::path&) {
    // Nothing here: the C runtime cannot open a folder on Windows.
}

} // namespace vantorello::nativeFiles
