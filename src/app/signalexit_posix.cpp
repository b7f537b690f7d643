#include "app/signalexit.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace vantorello {

namespace {

constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// How long the end that the first signal began may take before a later signal ends the
// program at once: the giving back of keys takes milliseconds, so a program still not ended
// after this is stuck.
constexpr std::time_t stuckSeconds = 3;

volatile std::sig_atomic_t pending = 0;
// When the first signal came, in whole seconds of the monotonic clock.
volatile std::sig_atomic_t pendingSince = 0;
int writeFd = -1;

std::time_t monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now); // async-signal-safe
    return now.tv_sec;
}

void onSignal(int signo) {
    if (pending != 0) {
        // A second signal while the first one's end gives the keys back: that end finishes
        // what it began. Only when it seems stuck does the signal end the program at once.
        if (monotonicSeconds() - pendingSince < stuckSeconds)
            return;
        std::signal(signo, SIG_DFL);
        std::raise(signo);
        return;
    }
    pending = signo;
    pendingSince = static_cast<std::sig_atomic_t>(monotonicSeconds());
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
    for (int signo : handled) {
        // A signal the starter set to be ignored (nohup, a shell's background job) stays so.
        struct sigaction before {};
        if (::sigaction(signo, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signo, &action, nullptr);
    }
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
