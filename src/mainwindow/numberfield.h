// A number field takes only text whose number the program can store and use as it reads:
// a position within 32 bits, an interval within the seconds a run can count down. A key or a
// paste that would go beyond is refused, so the field never shows one number while another
// is stored or waited.
#pragma once

#include <cstdint>

#include "firstline.h"

class QLineEdit;

namespace vantorello {

class NumberFieldValidator : public FirstLineValidator {
  public:
    NumberFieldValidator(std::int32_t lowest, std::int32_t highest, QObject* parent)
        : FirstLineValidator(parent), m_lowest(lowest), m_highest(highest) {}
    State validate(QString& input, int& pos) const override;

  private:
    std::int32_t m_lowest;
    std::int32_t m_highest;
};

// Gives the field a NumberFieldValidator owned by the field.
void keepNumberWithin(QLineEdit& field, std::int32_t lowest, std::int32_t highest);

} // namespace vantorello
