#include "childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace vantorello::waylandTest {

namespace {

// A program that handles TERM ends through its event loop within a second or two, even
// sanitized; one still running after this is stuck.
constexpr auto stopPatience = std::chrono::seconds(20);

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Where each thread of a stuck program waits: its state, the kernel's wait channel and the
// system call it is in (number and arguments), then the backtraces where gdb is installed.
std::string describeThreads(pid_t pid) {
    std::string text;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        // "TID (NAME) STATE ...": the name and the state.
        const std::string stat = firstLine(task.path() / "stat");
        const std::size_t name = stat.find('('), state = stat.rfind(')');
        const std::string shown = name == std::string::npos || state == std::string::npos
                                      ? stat
                                      : stat.substr(name, state + 3 - name);
        text += "  thread " + task.path().filename().string() + " " + shown + ", wchan " +
                firstLine(task.path() / "wchan") + ", syscall " +
                firstLine(task.path() / "syscall") + "\n";
    }
    const std::string gdb =
        "gdb -batch -nx -p " + std::to_string(pid) + " -ex 'thread apply all bt' 2>&1 </dev/null";
    if (std::system("command -v gdb >/dev/null 2>&1") == 0)
        if (FILE* out = popen(gdb.c_str(), "r")) {
            char chunk[4096];
            std::size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, out)) > 0)
                text.append(chunk, n);
            pclose(out);
        }
    return text;
}

} // namespace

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
    m_name = arguments.empty() ? std::string() : arguments.front();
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

bool ChildProcess::running() {
    if (m_pid <= 0)
        return false;
    const pid_t r = waitpid(m_pid, nullptr, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR))
        return true;
    m_pid = -1;
    return false;
}

void ChildProcess::stop() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // A program that ignores TERM would hang the test until its time runs out and say
    // nothing of why: it fails here instead, saying where it was stuck.
    const auto deadline = std::chrono::steady_clock::now() + stopPatience;
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
        ADD_FAILURE() << m_name << " (pid " << m_pid << ") still ran " << stopPatience.count()
                      << " s after SIGTERM; where it waited:\n"
                      << describeThreads(m_pid);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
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
