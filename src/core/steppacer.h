// When a run's steps fall due. Step k is due k step lengths after the run started, never
// counted from the step before, so lateness does not add up; a step that ends after later
// steps fell due does not make them up in a burst: the next is the first still ahead.
#pragma once

#include <chrono>
#include <cstdint>

#include "runclock.h"

namespace vantorello {

class StepPacer {
  public:
    using TimePoint = RunClock::TimePoint;

    // The first step falls due one step length after now.
    void start(TimePoint now, std::chrono::milliseconds stepLength);

    std::chrono::milliseconds stepLength() const { return m_stepLength; }
    // The step being waited for or being performed: 1 for the first.
    std::int64_t stepNumber() const { return m_stepNumber; }
    // How long after the start that step falls due.
    std::chrono::milliseconds dueOffset() const { return m_stepLength * m_stepNumber; }
    TimePoint dueTime() const { return m_start + dueOffset(); }

    // True once the step waited for is due.
    bool isDue(TimePoint now) const { return now >= dueTime(); }
    // Moves on to the next step still ahead of now, the one after the step just performed
    // at the least, and gives the time left until it.
    std::chrono::nanoseconds advance(TimePoint now);
    // After a step that ended late (a text): true when a later step is due by now, which
    // then becomes the step performed; false too when the next step is less than half a
    // step away, so that no two steps come closer than that.
    bool catchUp(TimePoint now);
    // The time left until the step waited for, zero once it is due.
    std::chrono::nanoseconds timeLeft(TimePoint now) const;

  private:
    TimePoint m_start;
    std::chrono::milliseconds m_stepLength{1000};
    std::int64_t m_stepNumber = 1;
};

// A timer's whole milliseconds for a time left: a millisecond or so early, never less than
// one, so that a timer that fires late by its usual fraction of a millisecond still comes
// before the step; the rest is a short sleep to the step's time.
std::int32_t timerMilliseconds(std::chrono::nanoseconds timeLeft);

// A time left short enough to sleep through rather than wait for a timer.
inline constexpr std::chrono::milliseconds sleepableTimeLeft{3};

} // namespace vantorello
