// The four figures of a run's ticks, from the times its presses arrived at, in milliseconds:
// the mean period, the worst period, the drift of the last press, and whether every press
// was at the slot's place.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "figures.h"

namespace vantorello::bench {

// offPeriod is told each period more than 2 ms off (its index from 0 and its length) before
// the figures show, for finding out why.
inline void showPeriods(Figures& figures, const std::string& label,
                        const std::vector<double>& times, double expected, bool inplace,
                        const std::function<void(std::size_t, double)>& offPeriod) {
    std::vector<double> periods;
    double worst = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        periods.push_back(times[i] - times[i - 1]);
        worst = std::max(worst, std::fabs(periods.back() - expected));
    }
    for (std::size_t i = 0; i < periods.size(); ++i)
        if (std::fabs(periods[i] - expected) > 2)
            offPeriod(i, periods[i]);
    const double m = mean(periods);
    const double drift = times.empty() ? 0
                                       : times.back() - times.front() -
                                             expected * static_cast<double>(times.size() - 1);
    figures.show(label + "mean period", fixed(m, 2, "ms"),
                 std::to_string(static_cast<int>(expected)) + " ± 1 ms",
                 std::fabs(m - expected) <= 1.0);
    figures.show(label + "worst period off by", fixed(worst, 0, "ms"), "<= 5 ms", worst <= 5.0);
    figures.show(label + "drift after the last", fixed(drift, 0, "ms"), "< 5 ms",
                 std::fabs(drift) < 5.0);
    figures.show(label + "presses at the slot's place", inplace ? "all" : "not all", "all",
                 inplace);
}

} // namespace vantorello::bench
