// One line per figure: what was measured, the figure, its target and whether it was met.
#pragma once

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace vantorello::bench {

class Figures {
  public:
    void show(const std::string& what, const std::string& figure, const std::string& target,
              bool met) {
        std::printf("%-48s %14s   target %-20s %s\n", what.c_str(), figure.c_str(), target.c_str(),
                    met ? "met" : "MISSED");
        std::fflush(stdout);
        m_allMet = m_allMet && met;
    }
    // A figure shown for the record, with no target of its own.
    void note(const std::string& what, const std::string& figure) {
        std::printf("%-48s %14s\n", what.c_str(), figure.c_str());
        std::fflush(stdout);
    }
    void failed(const std::string& what, const std::string& why) {
        std::printf("%-48s %14s   %s\n", what.c_str(), "FAILED", why.c_str());
        std::fflush(stdout);
        m_allMet = false;
    }
    bool allMet() const { return m_allMet; }

  private:
    bool m_allMet = true;
};

inline std::string fixed(double value, int decimals, const char* unit) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f %s", decimals, value, unit);
    return buffer;
}

inline double mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

} // namespace vantorello::bench
