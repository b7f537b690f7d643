// sway's IPC socket ($SWAYSOCK): messages framed as "i3-ipc", a 32-bit length and a 32-bit
// type in native byte order, then a JSON payload. One connection asks and reads the answer;
// a second one, subscribed, only ever carries events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vantorello::wayland {

class SwayIpc {
  public:
    enum : std::uint32_t {
        RunCommand = 0,
        Subscribe = 2,
        GetTree = 4,
        GetConfig = 9,
        GetBindingState = 12,
        WorkspaceEvent = 0x80000000,
        BindingEvent = 0x80000005,
        ShutdownEvent = 0x80000006,
    };

    SwayIpc() = default;
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    // The socket path; false when it cannot be reached.
    bool open(const std::string& path);
    bool isOpen() const { return m_fd >= 0; }
    void close();
    int fd() const { return m_fd; }
    // The compositor's process, -1 when the socket does not say.
    long long peerProcess() const;

    // Sends one message and waits (up to two seconds) for the answer of the same type;
    // false when the connection failed, which closes it.
    bool ask(std::uint32_t type, const std::string& payload, std::string& answer);

    // Reads what has arrived without waiting and hands each whole message to handle.
    // False when the compositor closed the connection.
    bool readEvents(const std::function<void(std::uint32_t, const std::string&)>& handle);

    // The socket path of the session's compositor, empty outside sway.
    static std::string sessionSocket();

  private:
    bool send(std::uint32_t type, const std::string& payload);
    // Takes one whole message out of the buffer when there is one.
    bool takeMessage(std::uint32_t& type, std::string& payload);

    int m_fd = -1;
    std::string m_buffer;
};

} // namespace vantorello::wayland
