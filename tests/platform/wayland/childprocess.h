// A program the test starts, its standard output read line by line as it arrives; it is
// ended by its process id when the test is done with it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantorello::waylandTest {

// How long a state may take to come on a busy machine before a test gives up on it.
inline constexpr int patience = 30000;

class ChildProcess {
  public:
    // The arguments with the program first; extra VAR=VALUE settings join the environment.
    ChildProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool started() const { return m_pid > 0; }
    // False once it has ended (it is reaped then).
    bool running();

    // Reads lines until one satisfies the test, calling between reads whenever the extra
    // descriptor has something (for a Wayland connection of the test's own). The line's
    // index, or -1 when ms passed or the program ended first.
    int waitLine(const std::function<bool(const std::string&)>& test, int ms = patience,
                 std::size_t from = 0, int extra = -1, const std::function<void()>& between = {});
    int waitLine(const std::string& text, int ms = patience, std::size_t from = 0) {
        return waitLine([&](const std::string& l) { return l == text; }, ms, from);
    }

    const std::vector<std::string>& lines() const { return m_lines; }
    // When each line was read, in microseconds on the monotonic clock.
    const std::vector<std::int64_t>& arrivals() const { return m_arrivals; }
    // Ends it with SIGTERM; a program still running 20 s later fails the test, with where
    // it waited, and is killed.
    void stop();

  private:
    bool readsome();

    std::string m_name;
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
    std::vector<std::int64_t> m_arrivals;
};

} // namespace vantorello::waylandTest
