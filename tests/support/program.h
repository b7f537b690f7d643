// A program started as a user starts it from a terminal: its standard output read line by
// line as it arrives, each line with the moment it was read, its standard error kept, its
// processor time and resident memory read from /proc. For the tests and the benchmarks.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantorello::testsupport {

// Microseconds on the monotonic clock, the clock the X server stamps its events with.
std::int64_t nowus();
inline double msbetween(std::int64_t fromus, std::int64_t tous) {
    return static_cast<double>(tous - fromus) / 1000;
}

struct Line {
    std::string text;
    std::int64_t readus = 0;
};

class Program {
  public:
    // The environment is the caller's, with the toolkit on X11 and without DISPLAY when
    // nodisplay is set. Throws when the program cannot be started.
    Program(const std::string& path, const std::vector<std::string>& arguments,
            bool nodisplay = false);
    ~Program(); // stops it
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    std::int64_t startedus() const { return startedus_; }
    // The read end of its standard output, to wait on beside other descriptors (-1 once
    // closed).
    int outfd() const { return out_; }

    // Reads what has arrived, without waiting.
    void readoutput();
    // Reads what arrives for up to ms.
    void pump(int ms = 0);
    // Pumps until a line from index from on satisfies the test or the time is up; the
    // line's index or -1.
    int waitline(const std::function<bool(const std::string&)>& test, int ms = 5000,
                 std::size_t from = 0);
    int waitline(const std::string& text, int ms = 5000, std::size_t from = 0) {
        return waitline([&](const std::string& l) { return l.find(text) != std::string::npos; }, ms,
                        from);
    }
    // Waits for the program to end by itself: its exit status, or -1 when it did not end in
    // time or ended by a signal.
    int waitexit(int ms = 5000);

    const std::vector<Line>& lines() const { return lines_; }
    // How many of the lines read so far hold the text.
    int countlines(const std::string& text) const;
    const std::string& errors() const { return errors_; }

    bool alive();
    // Processor time of all its threads so far, in seconds.
    double cpuseconds() const;
    long residentkb() const;
    // SIGTERM, then SIGKILL after two seconds.
    void stop();

  private:
    void reap(int status);

    pid_t pid_ = -1;
    bool running_ = false;
    int exitstatus_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::int64_t startedus_ = 0;
    std::string partial_;
    std::vector<Line> lines_;
    std::string errors_;
};

} // namespace vantorello::testsupport
