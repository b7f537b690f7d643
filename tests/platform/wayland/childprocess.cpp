#include "childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace vantorello::waylandTest {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    int pipeFd[2];
    if (pipe2(pipeFd, O_CLOEXEC) != 0)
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
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    m_out = pipeFd[0];
}

ChildProcess::~ChildProcess() {
    stop();
    if (m_out >= 0)
        close(m_out);
}

void ChildProcess::stop() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

bool ChildProcess::readsome() {
    char chunk[4096];
    const ssize_t n = read(m_out, chunk, sizeof chunk);
    if (n <= 0)
        return n < 0 && errno == EINTR;
    m_partial.append(chunk, static_cast<std::size_t>(n));
    const std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    std::size_t end;
    while ((end = m_partial.find('\n')) != std::string::npos) {
        m_lines.push_back(m_partial.substr(0, end));
        m_arrivals.push_back(now);
        m_partial.erase(0, end + 1);
    }
    return true;
}

int ChildProcess::waitLine(const std::function<bool(const std::string&)>& test, int ms,
                           std::size_t from, int extra, const std::function<void()>& between) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        for (std::size_t i = from; i < m_lines.size(); ++i)
            if (test(m_lines[i]))
                return static_cast<int>(i);
        from = m_lines.size();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || m_out < 0)
            return -1;
        pollfd p[2] = {{m_out, POLLIN, 0}, {extra, POLLIN, 0}};
        const int n = poll(p, extra >= 0 ? 2 : 1, static_cast<int>(left));
        if (n < 0 && errno != EINTR)
            return -1;
        if (extra >= 0 && (p[1].revents & POLLIN) && between)
            between();
        if (p[0].revents & (POLLIN | POLLHUP)) {
            if (!readsome()) {
                // The program closed its output: what is left is all there will be.
                for (std::size_t i = from; i < m_lines.size(); ++i)
                    if (test(m_lines[i]))
                        return static_cast<int>(i);
                return -1;
            }
        }
    }
}

} // namespace vantorello::waylandTest
