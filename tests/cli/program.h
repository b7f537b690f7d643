// The real program started as a user starts it, its standard output read line by line as it
// arrives, and its windows found on the X server.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QProcess>
#include <QStringList>

namespace vantorello::clitest {

using Clock = std::chrono::steady_clock;

double msbetween(Clock::time_point from, Clock::time_point to);

struct Line {
    std::string text;
    Clock::time_point arrived;
};

class Program {
  public:
    // The environment is the test's own, without DISPLAY when nodisplay is set.
    explicit Program(const QStringList& arguments, bool nodisplay = false);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    qint64 pid() const { return process_.processId(); }
    // Reads what has arrived, for up to ms.
    void pump(int ms = 0);
    // Pumps until a line satisfies the test or the time is up; its index or -1.
    int waitline(const std::function<bool(const std::string&)>& test, int ms = 5000,
                 std::size_t from = 0);
    int waitline(const std::string& text, int ms = 5000, std::size_t from = 0) {
        return waitline([&](const std::string& l) { return l.find(text) != std::string::npos; }, ms,
                        from);
    }
    // Waits for the program to end by itself; its exit code, or -1 when it did not.
    int waitexit(int ms = 5000);

    const std::vector<Line>& lines() const { return lines_; }
    const std::string& errors() const { return errors_; }

  private:
    QProcess process_;
    std::string partial_;
    std::vector<Line> lines_;
    std::string errors_;
};

// The status text of a --verbose line ("  1.000 s  Automation started") and its seconds.
bool splitverbose(const std::string& line, double& seconds, std::string& text);

// The program's own build and a temporary folder for files.
std::string programpath();

} // namespace vantorello::clitest
