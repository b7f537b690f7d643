// A run clock that moves only when the test says.
#pragma once

#include <chrono>

#include "core/runclock.h"

namespace vantorello::testSupport {

class ManualClock : public RunClock {
  public:
    TimePoint now() override { return m_now; }
    void advance(std::chrono::nanoseconds by) { m_now += by; }
    void sleepUntil(TimePoint then) override {
        ++sleeps;
        if (then > m_now)
            m_now = then;
    }
    int sleeps = 0;

  private:
    TimePoint m_now{std::chrono::hours(1)};
};

} // namespace vantorello::testSupport
