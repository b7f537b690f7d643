// The real program as the benchmarks run it: started with its arguments, its standard
// output read line by line, its processor time and resident memory read from /proc.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantorello::bench {

class Program {
  public:
    Program(const std::string& path, const std::vector<std::string>& args);
    ~Program(); // stops it
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    std::int64_t startedus() const { return startedus_; }
    // The read end of its standard output (-1 once it is closed).
    int outfd() const { return out_; }
    // Reads what is there without waiting; complete lines go to lines, each with the
    // moment it was read.
    void readoutput();
    std::vector<std::pair<std::string, std::int64_t>> lines;

    bool alive();
    // Processor time of all its threads so far, in seconds.
    double cpuseconds() const;
    long residentkb() const;
    void stop();

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::int64_t startedus_ = 0;
    std::string partial_;
};

} // namespace vantorello::bench
