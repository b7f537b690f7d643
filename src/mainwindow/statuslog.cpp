#include "statuslog.h"

namespace vantorello {

std::string statusline(std::chrono::steady_clock::duration since, const std::string& text) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%3lld.%03lld s  ", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return seconds + text + "\n";
}

void StatusLog::shown(const std::string& text, bool running) {
    const auto now = std::chrono::steady_clock::now();
    if (running && !inrun_)
        since_ = now;
    inrun_ = running;
    if (!out_)
        return;
    const std::string line = statusline(now - since_, text);
    std::fwrite(line.data(), 1, line.size(), out_);
    // A script or a terminal follows the run as it happens.
    std::fflush(out_);
}

} // namespace vantorello
