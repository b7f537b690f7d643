// --verbose: every text the status line shows, also on a stream as it is shown, one line
// each, with the seconds since the run started (before the first run: since the program
// started; after a stop: still since that run started).
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace vantorello {

// "  1.000 s  Doing action :  1 : Left Click" and a line end.
std::string statusline(std::chrono::steady_clock::duration since, const std::string& text);

class StatusLog {
  public:
    // nullptr writes nothing.
    explicit StatusLog(std::FILE* out = nullptr) : out_(out) {}
    void setoutput(std::FILE* out) { out_ = out; }

    // running: whether a run is in progress as the text is shown. The first text of a run
    // ("Automation started") starts its clock.
    void shown(const std::string& text, bool running);

  private:
    std::FILE* out_;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    bool inrun_ = false;
};

} // namespace vantorello
