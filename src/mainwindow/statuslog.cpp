#include "statuslog.h"

#include <cstring>

#include "output/linewriter.h"

namespace vantorello {

namespace {
// How long the end of the program waits for a reader to take what is queued.
constexpr std::chrono::milliseconds patience(500);
} // namespace

std::string statusLine(std::chrono::steady_clock::duration since, const std::string& text) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%3lld.%03lld s  ", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return seconds + text + "\n";
}

std::string droppedNotice(std::uint64_t lines) {
    return "vantorello: " + std::to_string(lines) +
           (lines == 1 ? " status line was" : " status lines were") +
           " dropped: standard output was not being read\n";
}

std::string writeFailureNotice(int error) {
    return std::string("vantorello: status lines cannot be written to standard output: ") +
           std::strerror(error) + "\n";
}

StatusLog::StatusLog(std::FILE* out) {
    if (out)
        m_out = std::make_unique<LineWriter>(out);
}

StatusLog::~StatusLog() {
    if (!m_out)
        return;
    const std::uint64_t dropped = m_out->finish(patience);
    tellWriteFailure();
    if (dropped)
        writeWithin(stderr, droppedNotice(dropped), patience);
}

void StatusLog::tellWriteFailure() {
    if (m_failureTold)
        return;
    if (const int error = m_out->writeError()) {
        m_failureTold = true;
        writeWithin(stderr, writeFailureNotice(error), patience);
    }
}

void StatusLog::shown(const std::string& text, bool running) {
    const auto now = std::chrono::steady_clock::now();
    if (running && !m_inRun)
        m_since = now;
    m_inRun = running;
    if (!m_out)
        return;
    // The line before this one may have found the output failing.
    tellWriteFailure();
    m_out->write(statusLine(now - m_since, text));
}

} // namespace vantorello
