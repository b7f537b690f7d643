// Random values given in advance; repeats the last one when they run out.
#pragma once

#include <vector>

#include "core/randomsource.h"

namespace vantorello::testsupport {

class FixedRandom : public RandomSource {
  public:
    explicit FixedRandom(std::vector<double> values = {0.5}) : values_(std::move(values)) {}
    double next() override {
        ++draws;
        if (index_ < values_.size())
            return values_[index_++];
        return values_.empty() ? 0.0 : values_.back();
    }
    int draws = 0;

  private:
    std::vector<double> values_;
    std::size_t index_ = 0;
};

} // namespace vantorello::testsupport
