// When a run ends by itself: after a number of rounds (a round is one pass through the
// active actions), after a length of time, or, with neither, never.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vantorello {

inline constexpr std::int32_t mostRounds = 1000000000;

struct StopCondition {
    std::int32_t rounds = 0;  // 0: no limit
    std::int32_t seconds = 0; // 0: no limit

    bool any() const { return rounds > 0 || seconds > 0; }
    bool operator==(const StopCondition&) const = default;
};

// How far a run has come against its stop condition.
class RunProgress {
  public:
    void start(StopCondition stop) {
        m_stop = stop;
        m_roundsDone = 0;
    }
    const StopCondition& stop() const { return m_stop; }

    void roundFinished() { ++m_roundsDone; }
    std::int32_t roundsDone() const { return m_roundsDone; }

    // True when the run is over once the step due at this offset from its start has been
    // performed: the last round is done, or the next step would fall due after the time.
    bool over(std::chrono::milliseconds nextStepOffset) const;

    // What is left, for the status line: "Round 3 of 10", "4 min 12 s left", both joined
    // by a comma, or nothing without a stop condition. The offset is that of the step
    // being performed.
    std::string leftText(std::chrono::milliseconds stepOffset) const;

  private:
    StopCondition m_stop;
    std::int32_t m_roundsDone = 0;
};

} // namespace vantorello
