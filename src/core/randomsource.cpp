#include "randomsource.h"

#include <chrono>

namespace vantorello {

void ClockRandom::seedFromClock() {
    m_engine.seed(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// 53 random bits scaled into [0, 1): never 1, unlike some library distributions.
double ClockRandom::next() {
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

} // namespace vantorello
