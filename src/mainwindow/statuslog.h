// --verbose: every text the status line shows, also on a stream as it is shown, one line
// each, with the seconds since the run started (before the first run: since the program
// started; after a stop: still since that run started). A reader that stalls never holds up
// the window: what it cannot take is dropped, and how much is said once on standard error
// when the log ends. An output that takes nothing (a full disk) is said once on standard
// error too, as soon as it shows.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace vantorello {

class LineWriter;

// "  1.000 s  Doing action :  1 : Left Click" and a line end.
std::string statusLine(std::chrono::steady_clock::duration since, const std::string& text);

// What is said on standard error about lines a stalled reader never got.
std::string droppedNotice(std::uint64_t lines);
// What is said on standard error, once, when the status lines cannot be written at all.
std::string writeFailureNotice(int error);

class StatusLog {
  public:
    // nullptr writes nothing.
    explicit StatusLog(std::FILE* out = nullptr);
    ~StatusLog();
    StatusLog(const StatusLog&) = delete;
    StatusLog& operator=(const StatusLog&) = delete;

    // running: whether a run is in progress as the text is shown. The first text of a run
    // ("Automation started") starts its clock.
    void shown(const std::string& text, bool running);

  private:
    // Says once that the lines cannot be written, when that is so.
    void tellWriteFailure();

    std::unique_ptr<LineWriter> m_out;
    bool m_failureTold = false;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
    bool m_inRun = false;
};

} // namespace vantorello
