#include "program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace vantorello::testSupport {

std::int64_t nowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

namespace {

std::vector<std::string> environment(bool noDisplay) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
            (noDisplay && name == "DISPLAY"))
            continue;
        out.push_back(entry);
    }
    out.push_back("QT_QPA_PLATFORM=xcb");
    return out;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Everything there is to read without waiting; false once the other end has closed.
bool readAvailable(int& fd, std::string& into) {
    if (fd < 0)
        return false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            close(fd);
            fd = -1;
            return false;
        }
        return true;
    }
}

} // namespace

Program::Program(const std::string& path, const std::vector<std::string>& arguments,
                 bool noDisplay) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> args{path};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = environment(noDisplay);
    auto argv = pointers(args);
    auto envp = pointers(env);
    m_startedUs = nowUs();
    const int rc = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(out[0]);
        close(err[0]);
        m_pid = -1;
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
    }
    m_running = true;
    m_out = out[0];
    m_err = err[0];
    for (int fd : {m_out, m_err})
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

Program::~Program() {
    stop();
}

void Program::readOutput() {
    const std::size_t before = m_partial.size();
    readAvailable(m_out, m_partial);
    if (m_partial.size() != before) {
        const std::int64_t at = nowUs();
        for (std::size_t lf; (lf = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back({m_partial.substr(0, lf), at});
            m_partial.erase(0, lf + 1);
        }
    }
    readAvailable(m_err, m_errors);
}

void Program::pump(int ms) {
    const std::int64_t end = nowUs() + static_cast<std::int64_t>(ms) * 1000;
    for (;;) {
        readOutput();
        const std::int64_t left = (end - nowUs()) / 1000;
        if (left <= 0)
            return;
        pollfd p[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        if (m_out < 0 && m_err < 0)
            usleep(static_cast<useconds_t>(std::min<std::int64_t>(left, 5)) * 1000);
        else
            poll(p, 2, static_cast<int>(std::min<std::int64_t>(left, 50)));
    }
}

int Program::waitLine(const std::function<bool(const std::string&)>& test, int ms,
                      std::size_t from) {
    const std::int64_t end = nowUs() + static_cast<std::int64_t>(ms) * 1000;
    for (;;) {
        for (std::size_t i = from; i < m_lines.size(); ++i)
            if (test(m_lines[i].text))
                return static_cast<int>(i);
        from = std::max(from, m_lines.size());
        if (nowUs() >= end)
            return -1;
        pump(2);
    }
}

int Program::countLines(const std::string& text) const {
    int n = 0;
    for (const Line& l : m_lines)
        n += l.text.find(text) != std::string::npos;
    return n;
}

void Program::reap(int status) {
    m_running = false;
    m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Program::waitExit(int ms) {
    const std::int64_t end = nowUs() + static_cast<std::int64_t>(ms) * 1000;
    while (alive()) {
        if (nowUs() >= end)
            return -1;
        pump(5);
    }
    // What it wrote just before it ended.
    readOutput();
    return m_exitStatus;
}

bool Program::alive() {
    if (!m_running)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        reap(status);
    return m_running;
}

double Program::cpuSeconds() const {
    // schedstat gives each thread's time on a processor in nanoseconds.
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(m_pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string file = tasks + "/" + e->d_name + "/schedstat";
        if (FILE* f = std::fopen(file.c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1)
                total += static_cast<double>(ns) / 1e9;
            std::fclose(f);
        }
    }
    closedir(dir);
    return total;
}

long Program::residentKb() const {
    const std::string file = "/proc/" + std::to_string(m_pid) + "/status";
    long kb = -1;
    if (FILE* f = std::fopen(file.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb;
}

void Program::stop() {
    if (alive()) {
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 100 && alive(); ++i)
            usleep(20000);
        if (alive()) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            reap(status);
        }
    }
    for (int* fd : {&m_out, &m_err})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

} // namespace vantorello::testSupport
