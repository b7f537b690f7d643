/*
 * Speaks the i3 IPC protocol over a Unix stream socket. A stream has no message borders, so
 * received bytes gather in m_buffer and takeMessage cuts whole messages off its front. ask sends a
 * request and waits for its answer, while readEvents takes what has arrived without waiting. When
 * either fails on an open connection, the connection is closed, and open must be called again.
 */
#include "swayipc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace vantorello::wayland {

namespace {

constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
// Six bytes of magic, then four each for length and type: 14 in all, with both numbers in the
// host's byte order.
constexpr std::size_t headerSize = sizeof magic + 8;
// A tree of many windows is large, but no answer is larger than this.
constexpr std::uint32_t largestMessage = 64u << 20;

} // namespace

SwayIpc::~SwayIpc() {
    close();
}

std::string SwayIpc::sessionSocket() {
    const char* path = std::getenv("SWAYSOCK");
    return path ? path : "";
}

long long SwayIpc::peerProcess() const {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (m_fd < 0 || getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
        return -1;
    return peer.pid;
}

bool SwayIpc::open(const std::string& path) {
    close();
    sockaddr_un address{};
    // sun_path must also hold the terminating zero, which the copy below includes, so a path of
    // exactly its size is too long.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    return true;
}

void SwayIpc::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close harmless. The buffer goes too, or half a message would be put before
    // the next connection's first.
    m_fd = -1;
    m_buffer.clear();
}

bool SwayIpc::send(std::uint32_t type, const std::string& payload) {
    if (m_fd < 0)
        return false;
    std::string message(magic, sizeof magic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(reinterpret_cast<const char*>(&type), 4);
    message += payload;
    std::size_t sent = 0;
    while (sent < message.size()) {
        // May take only part of the message, hence the loop. MSG_NOSIGNAL turns a closed peer into
        // an error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(m_fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close();
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool SwayIpc::takeMessage(std::uint32_t& type, std::string& payload) {
    if (m_buffer.size() < headerSize)
        return false;
    std::uint32_t length;
    std::memcpy(&length, m_buffer.data() + sizeof magic, 4);
    std::memcpy(&type, m_buffer.data() + sizeof magic + 4, 4);
    // An incomplete message stays in the buffer for a later call. With a length of 5, 19 bytes are
    // needed; out of 22, the 3 left over begin the next message.
    if (m_buffer.size() < headerSize + length)
        return false;
    payload.assign(m_buffer, headerSize, length);
    m_buffer.erase(0, headerSize + length);
    return true;
}

bool SwayIpc::ask(std::uint32_t type, const std::string& payload, std::string& answer) {
    if (!send(type, payload))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        std::uint32_t got;
        // An answer carries the type of its request; messages of another type are dropped.
        while (takeMessage(got, answer))
            if (got == type)
                return true;
        if (m_buffer.size() >= sizeof magic && std::memcmp(m_buffer.data(), magic, sizeof magic))
            break; // not the compositor's framing
        if (m_buffer.size() >= headerSize) {
            std::uint32_t length;
            std::memcpy(&length, m_buffer.data() + sizeof magic, 4);
            // Checked as soon as the header is there, before a body of that size is gathered.
            if (length > largestMessage)
                break;
        }
        // The two seconds cover the whole answer, so each wait gets only what is left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{m_fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char chunk[65536];
        const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
    // After a timeout the answer could still arrive and be taken for that of the next request of
    // the same type, so the connection is not kept.
    close();
    return false;
}

bool SwayIpc::readEvents(const std::function<void(std::uint32_t, const std::string&)>& handle) {
    if (m_fd < 0)
        return false;
    for (;;) {
        char chunk[65536];
        const ssize_t n = recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // 0 means that the peer has closed its end.
        if (n <= 0) {
            close();
            return false;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
    std::uint32_t type;
    std::string payload;
    while (takeMessage(type, payload))
        handle(type, payload);
    return true;
}

} // namespace vantorello::wayland
