/*
 * Maps an errno value to one finished sentence, which readLoadable passes on as its reason; the
 * use changes the wording only for a missing path and a refused permission.
 */
#include "filereason.h"

#include <cerrno>
#include <cstring>

namespace vantorello {

std::string fileReason(int error, FileUse use) {
    const bool read = use == FileUse::Read;
    switch (error) {
    case ENOENT:
        return read ? "The file does not exist." : "The folder does not exist.";
    case ENOTDIR:
        return "A part of the path is not a folder.";
    case EISDIR:
        return "This is a folder, not a file.";
    case EACCES:
    case EPERM:
        return read ? "The file may not be read." : "The file may not be written.";
    case EROFS:
        return "The file system is read-only; save elsewhere.";
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines EDQUOT, hence the guard; a spent quota reads like a full disk.
    case EDQUOT:
#endif
        return "The disk is full.";
    case EFBIG:
        return "The file is larger than the system allows here.";
    case ENAMETOOLONG:
        return "The name is too long for the file system.";
    case ELOOP:
        return "The name leads round a loop of symbolic links.";
    case EMFILE:
    case ENFILE:
        return "Too many files are open.";
    case EIO:
        return "The disk reported an error.";
    default: {
        // Zero names no error, so it gets fixed words; strerror's text is copied at once.
        std::string text = error != 0 ? std::strerror(error) : "The system gave no reason";
        return text + ".";
    }
    }
}

} // namespace vantorello
