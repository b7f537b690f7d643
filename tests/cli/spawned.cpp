/*
 * Starts the program with posix_spawn, so that a test decides what descriptors 0 to 2 are and
 * which environment variables are missing, and then follows it by its process id. The constructor
 * builds the descriptor actions, arguments and environment; wait polls for the end and remembers
 * the status, which also tells the destructor whether there is still a process to kill and reap.
 * readFor serves the other side, collecting what arrives on a descriptor such as a pipe.
 */
#include "spawned.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "theprogram.h"

extern char** environ;

namespace vantorello::testSupport {

Spawned::Spawned(const Launch& launch) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int wanted[] = {launch.in, launch.out, launch.err};
    // The child carries these actions out in the order 0, 1, 2. An err of 1 therefore follows
    // wherever out has just been led.
    for (int fd = 0; fd <= 2; ++fd) {
        if (wanted[fd] == closed)
            posix_spawn_file_actions_addclose(&actions, fd);
        else if (wanted[fd] != inherit)
            posix_spawn_file_actions_adddup2(&actions, wanted[fd], fd);
    }
    const std::string program = programPath();
    std::vector<std::string> args = {program};
    args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
    // argv holds pointers into the strings of args, so args must be complete before this and stay
    // unchanged until the spawn. The same goes for env and envp.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // rfind from position 0 can match at the start alone, and the "=" keeps a longer name with
        // the same beginning from being dropped.
        bool keep = entry.rfind("WAYLAND_DISPLAY=", 0) != 0;
        for (const auto& name : launch.unset)
            keep = keep && entry.rfind(name + "=", 0) != 0;
        if (keep)
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // With m_pid at -1 wait returns at once and the destructor has nothing to kill.
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

Spawned::~Spawned() {
    if (m_pid > 0 && !m_ended) {
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int Spawned::wait(int ms) {
    if (m_pid <= 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Once waitpid has reaped the process its id may be used again, so m_ended prevents another
    // waitpid or kill on it. Later calls return the stored status.
    while (!m_ended) {
        const pid_t r = waitpid(m_pid, &m_status, WNOHANG);
        if (r == m_pid) {
            m_ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

std::string Spawned::descriptor(int fd) const {
    char target[512] = {};
    const std::string link = "/proc/" + std::to_string(m_pid) + "/fd/" + std::to_string(fd);
    // readlink writes no terminating zero, so the length it returns sets the end of the string.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

std::string readFor(int fd, int ms) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        // Each poll gets just the time that is left, so a steady trickle of data cannot stretch
        // the total beyond ms by restarting the wait.
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace vantorello::testSupport
