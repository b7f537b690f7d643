// Where a run reads the time: the steady clock in the program, a clock the test moves.
#pragma once

#include <chrono>
#include <thread>

namespace vantorello {

class RunClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~RunClock() = default;
    virtual TimePoint now() = 0;
    // Waits until then; only ever for the last moment before a step, so the wait is short.
    virtual void sleepUntil(TimePoint then) = 0;
};

class SteadyRunClock : public RunClock {
  public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint then) override { std::this_thread::sleep_until(then); }
};

} // namespace vantorello
