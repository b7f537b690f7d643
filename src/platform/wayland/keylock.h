// A claim on a global key that other copies of the program can see: an flock on a file
// beside the compositor's socket, which the kernel gives up when the process ends however it
// ends. sway itself says nothing when a second client binds a key the first one bound.
#pragma once

#include <string>

namespace vantorello::wayland {

class KeyLock {
  public:
    KeyLock() = default;
    ~KeyLock();
    KeyLock(const KeyLock&) = delete;
    KeyLock& operator=(const KeyLock&) = delete;
    // The claim passes to the other lock, which gives up its own.
    void takeOver(KeyLock& other);

    // False when another process (or another KeyLock) holds that file. A folder where no file
    // can be made holds no claim, and the key is taken without one.
    bool take(const std::string& path);
    void release();
    bool held() const { return m_fd >= 0 || m_withoutFile; }

  private:
    int m_fd = -1;
    bool m_withoutFile = false;
    std::string m_path;
};

} // namespace vantorello::wayland
