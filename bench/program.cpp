/*
 * Runs a program as a child process, collects its standard output as timestamped lines, and reads
 * its processor time and memory from /proc. The constructor spawns the child and keeps the read
 * end of a pipe; readoutput has to be called repeatedly to turn what has arrived into lines. The
 * process id and the pipe descriptor become -1 once finished with, which is how the other methods
 * know not to use them again.
 */
#include "program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "observer.h"

extern char** environ;

namespace vantorello::bench {

Program::Program(const std::string& path, const std::vector<std::string>& args) {
    int pipefd[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that adddup2 makes on
    // descriptor 1 does not inherit the flag and stays open.
    if (pipe2(pipefd, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    // Qt's notes about the environment are no part of any figure.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv0{path};
    argv0.insert(argv0.end(), args.begin(), args.end());
    // These pointers refer to the strings in argv0, which must therefore be complete before this
    // loop and outlive the spawn.
    std::vector<char*> argv;
    for (auto& a : argv0)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Taken before the spawn, so times measured from it include creating the process.
    startedus_ = nowus();
    const int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, read could never report end of file.
    close(pipefd[1]);
    if (rc != 0) {
        // A throwing constructor gets no destructor call, so the read end is closed here.
        close(pipefd[0]);
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
    }
    out_ = pipefd[0];
    // Non-blocking, so readoutput returns when the pipe is empty instead of waiting for the child.
    fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
}

Program::~Program() {
    stop();
}

void Program::readoutput() {
    if (out_ < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n > 0) {
            const std::int64_t at = nowus();
            partial_.append(buffer, static_cast<std::size_t>(n));
            // Lines completed by one read share its time. If "tick 5\nse" arrives, "tick 5" is
            // stored and "se" waits in partial_ for the rest.
            for (std::size_t lf; (lf = partial_.find('\n')) != std::string::npos;) {
                lines.emplace_back(partial_.substr(0, lf), at);
                partial_.erase(0, lf + 1);
            }
            continue;
        }
        // Zero means that every writer has closed the pipe; a negative result, usually just no
        // data yet, leaves it open for the next call.
        if (n == 0) {
            close(out_);
            out_ = -1;
        }
        return;
    }
}

bool Program::alive() {
    if (pid_ <= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // waitpid has reaped the child, so its id may be reused; forgetting it keeps stop from
        // signalling another process.
        pid_ = -1;
        return false;
    }
    return true;
}

// Adds up the threads listed at this moment, or returns -1 if the task directory cannot be opened.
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

// Stays -1 when the status file cannot be opened or has no VmRSS line, as for a child that has
// exited but is not yet reaped.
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
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Allows up to 100 waits of 20 ms, about 2 s, for the child to end by itself.
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            usleep(20000);
        // If the loop already reaped the child, this returns -1 rather than 0, so SIGKILL goes
        // only to one still running.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    if (out_ >= 0) {
        close(out_);
        out_ = -1;
    }
}

} // namespace vantorello::bench
