#include "keylock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorello::wayland {

KeyLock::~KeyLock() {
    release();
}

bool KeyLock::take(const std::string& path) {
    if (held())
        return true;
    // The holder removes the file as it lets go; a file locked after its removal is no
    // longer the one at the path, so the lock is tried again on the new one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            m_withoutFile = true;
            return true;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return false;
        }
        struct stat opened {};
        struct stat named {};
        if (fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            m_fd = fd;
            m_path = path;
            return true;
        }
        close(fd);
    }
    return false;
}

void KeyLock::takeOver(KeyLock& other) {
    release();
    m_fd = other.m_fd;
    m_withoutFile = other.m_withoutFile;
    m_path = other.m_path;
    other.m_fd = -1;
    other.m_withoutFile = false;
    other.m_path.clear();
}

void KeyLock::release() {
    if (m_fd >= 0) {
        unlink(m_path.c_str());
        close(m_fd);
    }
    m_fd = -1;
    m_withoutFile = false;
    m_path.clear();
}

} // namespace vantorello::wayland
