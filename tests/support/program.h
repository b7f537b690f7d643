// A program started as a user starts it from a terminal: its standard output read line by
// line as it arrives, each line with the moment it was read, its standard error kept, its
// processor time and resident memory read from /proc. For the tests and the benchmarks.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantorello::testSupport {

// Microseconds on the monotonic clock, the clock the X server stamps its events with.
std::int64_t nowUs();
inline double msBetween(std::int64_t fromUs, std::int64_t toUs) {
    return static_cast<double>(toUs - fromUs) / 1000;
}

struct Line {
    std::string text;
    std::int64_t readUs = 0;
};

class Program {
  public:
    // The environment is the caller's, with the toolkit on X11 and without DISPLAY when
    // noDisplay is set. Throws when the program cannot be started.
    Program(const std::string& path, const std::vector<std::string>& arguments,
            bool noDisplay = false);
    ~Program(); // stops it
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return m_pid; }
    std::int64_t startedUs() const { return m_startedUs; }
    // The read end of its standard output, to wait on beside other descriptors (-1 once
    // closed).
    int outFd() const { return m_out; }

    // Reads what has arrived, without waiting.
    void readOutput();
    // Reads what arrives for up to ms.
    void pump(int ms = 0);
    // Pumps until a line from index from on satisfies the test or the time is up; the
    // line's index or -1.
    int waitLine(const std::function<bool(const std::string&)>& test, int ms = 5000,
                 std::size_t from = 0);
    int waitLine(const std::string& text, int ms = 5000, std::size_t from = 0) {
        return waitLine([&](const std::string& l) { return l.find(text) != std::string::npos; }, ms,
                        from);
    }
    // Waits for the program to end by itself: its exit status, or -1 when it did not end in
    // time or ended by a signal.
    int waitExit(int ms = 5000);

    const std::vector<Line>& lines() const { return m_lines; }
    // How many of the lines read so far hold the text.
    int countLines(const std::string& text) const;
    const std::string& errors() const { return m_errors; }

    bool alive();
    // Processor time of all its threads so far, in seconds.
    double cpuSeconds() const;
    long residentKb() const;
    // SIGTERM, then SIGKILL after two seconds.
    void stop();

  private:
    void reap(int status);

    pid_t m_pid = -1;
    bool m_running = false;
    int m_exitStatus = -1;
    int m_out = -1;
    int m_err = -1;
    std::int64_t m_startedUs = 0;
    std::string m_partial;
    std::vector<Line> m_lines;
    std::string m_errors;
};

} // namespace vantorello::testSupport
