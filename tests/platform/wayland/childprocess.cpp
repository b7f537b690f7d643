#include "childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace vantorello::waylandtest {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    int pipefd[2];
    if (pipe2(pipefd, O_CLOEXEC) != 0)
        return;
    // The given settings replace the test's own of the same name.
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) {
        const std::string setting = *e;
        const std::string name = setting.substr(0, setting.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : environment)
            replaced = replaced || given.rfind(name, 0) == 0;
        if (!replaced)
            env.push_back(setting);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipefd[1]);
    out_ = pipefd[0];
}

ChildProcess::~ChildProcess() {
    stop();
    if (out_ >= 0)
        close(out_);
}

void ChildProcess::stop() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool ChildProcess::readsome() {
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0)
        return n < 0 && errno == EINTR;
    partial_.append(chunk, static_cast<std::size_t>(n));
    const std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    std::size_t end;
    while ((end = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, end));
        arrivals_.push_back(now);
        partial_.erase(0, end + 1);
    }
    return true;
}

int ChildProcess::waitline(const std::function<bool(const std::string&)>& test, int ms,
                           std::size_t from, int extra, const std::function<void()>& between) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (test(lines_[i]))
                return static_cast<int>(i);
        from = lines_.size();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || out_ < 0)
            return -1;
        pollfd p[2] = {{out_, POLLIN, 0}, {extra, POLLIN, 0}};
        const int n = poll(p, extra >= 0 ? 2 : 1, static_cast<int>(left));
        if (n < 0 && errno != EINTR)
            return -1;
        if (extra >= 0 && (p[1].revents & POLLIN) && between)
            between();
        if (p[0].revents & (POLLIN | POLLHUP)) {
            if (!readsome()) {
                // The program closed its output: what is left is all there will be.
                for (std::size_t i = from; i < lines_.size(); ++i)
                    if (test(lines_[i]))
                        return static_cast<int>(i);
                return -1;
            }
        }
    }
}

} // namespace vantorello::waylandtest
