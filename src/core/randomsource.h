// Uniform random values in [0, 1): seeded from the clock in the program, fixed in tests.
#pragma once

#include <cstdint>
#include <random>

namespace vantorello {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

class ClockRandom : public RandomSource {
  public:
    void seedFromClock();
    double next() override;

  private:
    std::mt19937_64 m_engine;
};

} // namespace vantorello
