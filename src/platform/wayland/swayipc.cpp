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
constexpr std::size_t headersize = sizeof magic + 8;
// A tree of many windows is large, but no answer is larger than this.
constexpr std::uint32_t largestmessage = 64u << 20;

} // namespace

SwayIpc::~SwayIpc() {
    close();
}

std::string SwayIpc::sessionsocket() {
    const char* path = std::getenv("SWAYSOCK");
    return path ? path : "";
}

bool SwayIpc::open(const std::string& path) {
    close();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    return true;
}

void SwayIpc::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

bool SwayIpc::send(std::uint32_t type, const std::string& payload) {
    if (fd_ < 0)
        return false;
    std::string message(magic, sizeof magic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(reinterpret_cast<const char*>(&type), 4);
    message += payload;
    std::size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(fd_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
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

bool SwayIpc::takemessage(std::uint32_t& type, std::string& payload) {
    if (buffer_.size() < headersize)
        return false;
    std::uint32_t length;
    std::memcpy(&length, buffer_.data() + sizeof magic, 4);
    std::memcpy(&type, buffer_.data() + sizeof magic + 4, 4);
    if (buffer_.size() < headersize + length)
        return false;
    payload.assign(buffer_, headersize, length);
    buffer_.erase(0, headersize + length);
    return true;
}

bool SwayIpc::ask(std::uint32_t type, const std::string& payload, std::string& answer) {
    if (!send(type, payload))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        std::uint32_t got;
        while (takemessage(got, answer))
            if (got == type)
                return true;
        if (buffer_.size() >= sizeof magic && std::memcmp(buffer_.data(), magic, sizeof magic))
            break; // not the compositor's framing
        if (buffer_.size() >= headersize) {
            std::uint32_t length;
            std::memcpy(&length, buffer_.data() + sizeof magic, 4);
            if (length > largestmessage)
                break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd_, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char chunk[65536];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    close();
    return false;
}

bool SwayIpc::readevents(const std::function<void(std::uint32_t, const std::string&)>& handle) {
    if (fd_ < 0)
        return false;
    for (;;) {
        char chunk[65536];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0) {
            close();
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    std::uint32_t type;
    std::string payload;
    while (takemessage(type, payload))
        handle(type, payload);
    return true;
}

} // namespace vantorello::wayland
