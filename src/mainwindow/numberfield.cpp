#include "numberfield.h"

#include <cmath>

#include <QLineEdit>

#include "core/numbers.h"

namespace vantorello {

QValidator::State NumberFieldValidator::validate(QString& input, int& pos) const {
    if (FirstLineValidator::validate(input, pos) == Invalid)
        return Invalid;
    const FieldNumber number = readNumber(input.toStdString());
    if (!number.found)
        return Acceptable; // reads as 0, which every field takes
    // Rounded as the field is read: halves to the even neighbour.
    const double rounded = std::nearbyint(number.value);
    return std::isfinite(rounded) && rounded >= m_lowest && rounded <= m_highest ? Acceptable
                                                                                 : Invalid;
}

void keepNumberWithin(QLineEdit& field, std::int32_t lowest, std::int32_t highest) {
    field.setValidator(new NumberFieldValidator(lowest, highest, &field));
}

} // namespace vantorello
