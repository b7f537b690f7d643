#include "statecheckbox.h"

namespace vantorello {

Qt::CheckState toQtCheckState(std::int16_t value) {
    switch (value) {
    case checkUnchecked:
        return Qt::Unchecked;
    case checkChecked:
        return Qt::Checked;
    case checkGreyed:
        return Qt::PartiallyChecked;
    default:
        return value > 0 ? Qt::Checked : Qt::Unchecked;
    }
}

std::int16_t fromQtCheckState(Qt::CheckState state) {
    switch (state) {
    case Qt::Checked:
        return checkChecked;
    case Qt::PartiallyChecked:
        return checkGreyed;
    case Qt::Unchecked:
        break;
    }
    return checkUnchecked;
}

StateCheckBox::StateCheckBox(Reading reading, QWidget* parent)
    : QCheckBox(parent), m_reading(reading) {}

void StateCheckBox::setValue(std::int16_t value) {
    if (value < checkUnchecked || value > checkGreyed) {
        const bool on = m_reading == Reading::AboveZero ? value > 0 : value != 0;
        value = on ? checkChecked : checkUnchecked;
    }
    setCheckState(toQtCheckState(value));
}

std::int16_t StateCheckBox::value() const {
    return fromQtCheckState(checkState());
}

void StateCheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace vantorello
