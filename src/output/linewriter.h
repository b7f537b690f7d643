// Lines for an output that may stall: a pipe nobody reads, a terminal on hold. The caller
// never waits for the reader; a thread of the writer's own does the writing, and what the
// reader has not taken once a bound is queued is dropped and counted. An output that fails
// ends the writing; why is kept for the caller to say.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace vantorello {

class LineWriter {
  public:
    // fd stays the caller's; it is never closed here.
    explicit LineWriter(int fd, std::size_t bound = 64 * 1024);
    // The stream's descriptor, once what the stream holds is flushed; out stays open too.
    explicit LineWriter(std::FILE* out, std::size_t bound = 64 * 1024);
    // finish() with a short patience, when it was not called.
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Queues the line, or drops it when the queue already holds `bound` bytes. Returns at
    // once either way.
    void write(std::string line);

    // Lines dropped so far.
    std::uint64_t dropped() const;

    // The error (an errno value) that ended the writing, 0 while none has: a full disk, a
    // device that takes nothing. A reader that went away (EPIPE) is not an error to report:
    // it chose not to read on.
    int writeError() const;

    // Waits up to `patience` for the queue to be written, then gives up on what is left;
    // returns every line dropped, the ones given up included. Nothing is queued after it.
    std::uint64_t finish(std::chrono::milliseconds patience);

  private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    bool m_finished = false;
};

// Writes the text to fd in the same way, waiting up to `patience`: for the few words said
// while the program ends, on an output that may itself be stalled.
void writeWithin(int fd, std::string text, std::chrono::milliseconds patience);
void writeWithin(std::FILE* out, std::string text, std::chrono::milliseconds patience);

} // namespace vantorello
