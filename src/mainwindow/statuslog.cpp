#include "statuslog.h"

#include "output/linewriter.h"

namespace vantorello {

namespace {
// How long the end of the program waits for a reader to take what is queued.
constexpr std::chrono::milliseconds patience(500);
} // namespace

std::string statusline(std::chrono::steady_clock::duration since, const std::string& text) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%3lld.%03lld s  ", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return seconds + text + "\n";
}

std::string droppednotice(std::uint64_t lines) {
    return "vantorello: " + std::to_string(lines) +
           (lines == 1 ? " status line was" : " status lines were") +
           " dropped: standard output was not being read\n";
}

StatusLog::StatusLog(std::FILE* out) {
    if (out)
        out_ = std::make_unique<LineWriter>(out);
}

StatusLog::~StatusLog() {
    if (!out_)
        return;
    if (const std::uint64_t dropped = out_->finish(patience))
        writewithin(stderr, droppednotice(dropped), patience);
}

void StatusLog::shown(const std::string& text, bool running) {
    const auto now = std::chrono::steady_clock::now();
    if (running && !inrun_)
        since_ = now;
    inrun_ = running;
    if (out_)
        out_->write(statusline(now - since_, text));
}

} // namespace vantorello
