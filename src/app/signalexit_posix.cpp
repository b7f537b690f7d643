#include "app/signalexit.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace vantorello {

namespace {

constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t pending = 0;
int writeFd = -1;

void onSignal(int signo) {
    if (pending != 0) {
        // Asked twice: the program may be stuck on its way out.
        std::signal(signo, SIG_DFL);
        std::raise(signo);
        return;
    }
    pending = signo;
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(writeFd, &byte, 1);
    errno = saved;
}

void nonblocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

} // namespace

SignalExit::SignalExit() {
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    nonblocking(fds[0]);
    nonblocking(fds[1]);
    m_readFd = fds[0];
    writeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signo : handled)
        sigaddset(&action.sa_mask, signo);
    action.sa_flags = SA_RESTART;
    for (int signo : handled)
        ::sigaction(signo, &action, nullptr);
}

SignalExit::~SignalExit() {
    // The handlers stay: a signal from here on still only marks the end, which is under way.
    if (m_readFd >= 0)
        ::close(m_readFd);
}

int SignalExit::take() {
    unsigned char byte;
    while (m_readFd >= 0 && ::read(m_readFd, &byte, 1) > 0) {
    }
    return pending;
}

void SignalExit::endBySignal() {
    const int signo = pending;
    if (signo == 0)
        return;
    std::signal(signo, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signo);
}

} // namespace vantorello
