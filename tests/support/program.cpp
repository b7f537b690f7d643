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

namespace vantorello::testsupport {

std::int64_t nowus() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

namespace {

std::vector<std::string> environment(bool nodisplay) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
            (nodisplay && name == "DISPLAY"))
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
bool readavailable(int& fd, std::string& into) {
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
                 bool nodisplay) {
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
    std::vector<std::string> env = environment(nodisplay);
    auto argv = pointers(args);
    auto envp = pointers(env);
    startedus_ = nowus();
    const int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(out[0]);
        close(err[0]);
        pid_ = -1;
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
    }
    running_ = true;
    out_ = out[0];
    err_ = err[0];
    for (int fd : {out_, err_})
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

Program::~Program() {
    stop();
}

void Program::readoutput() {
    const std::size_t before = partial_.size();
    readavailable(out_, partial_);
    if (partial_.size() != before) {
        const std::int64_t at = nowus();
        for (std::size_t lf; (lf = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back({partial_.substr(0, lf), at});
            partial_.erase(0, lf + 1);
        }
    }
    readavailable(err_, errors_);
}

void Program::pump(int ms) {
    const std::int64_t end = nowus() + static_cast<std::int64_t>(ms) * 1000;
    for (;;) {
        readoutput();
        const std::int64_t left = (end - nowus()) / 1000;
        if (left <= 0)
            return;
        pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (out_ < 0 && err_ < 0)
            usleep(static_cast<useconds_t>(std::min<std::int64_t>(left, 5)) * 1000);
        else
            poll(p, 2, static_cast<int>(std::min<std::int64_t>(left, 50)));
    }
}

int Program::waitline(const std::function<bool(const std::string&)>& test, int ms,
                      std::size_t from) {
    const std::int64_t end = nowus() + static_cast<std::int64_t>(ms) * 1000;
    for (;;) {
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (test(lines_[i].text))
                return static_cast<int>(i);
        from = std::max(from, lines_.size());
        if (nowus() >= end)
            return -1;
        pump(2);
    }
}

int Program::countlines(const std::string& text) const {
    int n = 0;
    for (const Line& l : lines_)
        n += l.text.find(text) != std::string::npos;
    return n;
}

void Program::reap(int status) {
    running_ = false;
    exitstatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Program::waitexit(int ms) {
    const std::int64_t end = nowus() + static_cast<std::int64_t>(ms) * 1000;
    while (alive()) {
        if (nowus() >= end)
            return -1;
        pump(5);
    }
    // What it wrote just before it ended.
    readoutput();
    return exitstatus_;
}

bool Program::alive() {
    if (!running_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        reap(status);
    return running_;
}

double Program::cpuseconds() const {
    // schedstat gives each thread's time on a processor in nanoseconds.
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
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

long Program::residentkb() const {
    const std::string file = "/proc/" + std::to_string(pid_) + "/status";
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
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && alive(); ++i)
            usleep(20000);
        if (alive()) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            reap(status);
        }
    }
    for (int* fd : {&out_, &err_})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

} // namespace vantorello::testsupport
