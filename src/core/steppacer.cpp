#include "steppacer.h"

#include <limits>

namespace vantorello {

void StepPacer::start(TimePoint now, std::chrono::milliseconds stepLength) {
    m_start = now;
    m_stepLength = stepLength.count() > 0 ? stepLength : std::chrono::milliseconds(1);
    m_stepNumber = 1;
}

std::chrono::nanoseconds StepPacer::advance(TimePoint now) {
    ++m_stepNumber;
    if (now >= dueTime()) {
        // Overran: the first step whose time is still ahead.
        const auto elapsed = now - m_start;
        m_stepNumber = elapsed / m_stepLength + 1;
    }
    return timeLeft(now);
}

bool StepPacer::catchUp(TimePoint now) {
    if (now < m_start)
        return false;
    const std::int64_t latestDue = (now - m_start) / m_stepLength;
    if (latestDue <= m_stepNumber)
        return false;
    // Close to the next step's time, a step now and that step would come almost together
    // (two clicks a few milliseconds apart read as a double click): that step stands for
    // those that fell due instead.
    if (m_start + m_stepLength * (latestDue + 1) - now < m_stepLength / 2)
        return false;
    m_stepNumber = latestDue;
    return true;
}

std::chrono::nanoseconds StepPacer::timeLeft(TimePoint now) const {
    const TimePoint due = dueTime();
    return now >= due ? std::chrono::nanoseconds(0)
                      : std::chrono::duration_cast<std::chrono::nanoseconds>(due - now);
}

std::int32_t timerMilliseconds(std::chrono::nanoseconds timeLeft) {
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(timeLeft).count() - 1;
    if (ms < 1)
        return 1;
    return ms > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                         : static_cast<std::int32_t>(ms);
}

} // namespace vantorello
