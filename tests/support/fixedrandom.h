// Random values given in advance; repeats the last one when they run out.
#pragma once

#include <vector>

#include "core/randomsource.h"

namespace vantorello::testSupport {

class FixedRandom : public RandomSource {
  public:
    explicit FixedRandom(std::vector<double> values = {0.5}) : m_values(std::move(values)) {}
    double next() override {
        ++draws;
        if (m_index < m_values.size())
            return m_values[m_index++];
        return m_values.empty() ? 0.0 : m_values.back();
    }
    int draws = 0;

  private:
    std::vector<double> m_values;
    std::size_t m_index = 0;
};

} // namespace vantorello::testSupport
