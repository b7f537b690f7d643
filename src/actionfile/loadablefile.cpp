#include "loadablefile.h"

#include <algorithm>
#include <cerrno>

#include "filereason.h"
#include "nativefiles/nativefiles.h"

namespace vantorello {

namespace nf = nativeFiles;

namespace {

std::string tooLarge(std::size_t maxsize) {
    return "The file is larger than an action set can be (" + std::to_string(maxsize) +
           " bytes at most).";
}

// False with the reason when what the facts describe cannot be an action set.
bool canBeActionSet(const nf::FileFacts& facts, std::size_t maxsize, std::string& reason) {
    switch (facts.type) {
    case nf::FileType::Regular:
        break;
    case nf::FileType::Folder:
        reason = "This is a folder, not a file.";
        return false;
    case nf::FileType::Pipe:
        reason = "This is a named pipe, not a file.";
        return false;
    case nf::FileType::Socket:
        reason = "This is a socket, not a file.";
        return false;
    case nf::FileType::Device:
        reason = "This is a device, not a file.";
        return false;
    }
    if (facts.size < 0 || static_cast<std::uint64_t>(facts.size) > maxsize) {
        reason = tooLarge(maxsize);
        return false;
    }
    return true;
}

} // namespace

bool readLoadable(const std::filesystem::path& path, std::size_t maxsize, std::string& bytes,
                  std::string& reason) {
    // Looked at before it is opened: opening some devices does something by itself.
    nf::FileFacts facts;
    if (!nf::describe(path, facts)) {
        reason = fileReason(errno, FileUse::Read);
        return false;
    }
    if (!canBeActionSet(facts, maxsize, reason))
        return false;
    const int fd = nf::openForReading(path);
    if (fd < 0) {
        reason = fileReason(errno, FileUse::Read);
        return false;
    }
    // What was opened is what counts: the name may have been replaced in between.
    bool ok = nf::describe(fd, facts) && canBeActionSet(facts, maxsize, reason);
    if (ok) {
        // Room for what the file holds and one byte more, which shows a file that grew since;
        // never beyond one byte past the bound.
        const std::size_t limit = maxsize + 1;
        const auto size = static_cast<std::size_t>(facts.size);
        bytes.assign(size < maxsize ? size + 1 : limit, '\0');
        std::size_t have = 0;
        for (;;) {
            if (have == bytes.size())
                bytes.resize(std::min(limit, bytes.size() * 2));
            const long n = nf::readsome(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                reason = fileReason(errno, FileUse::Read);
                ok = false;
                break;
            }
            if (n == 0)
                break;
            have += static_cast<std::size_t>(n);
            if (have > maxsize) {
                reason = tooLarge(maxsize);
                ok = false;
                break;
            }
        }
        bytes.resize(ok ? have : 0);
    } else if (reason.empty()) {
        reason = fileReason(errno, FileUse::Read);
    }
    nf::closeFile(fd);
    return ok;
}

} // namespace vantorello
