#include "statecheckbox.h"

namespace vantorello {

Qt::CheckState toqtcheckstate(std::int16_t value) {
    switch (value) {
    case checkunchecked:
        return Qt::Unchecked;
    case checkchecked:
        return Qt::Checked;
    case checkgreyed:
        return Qt::PartiallyChecked;
    default:
        return value > 0 ? Qt::Checked : Qt::Unchecked;
    }
}

std::int16_t fromqtcheckstate(Qt::CheckState state) {
    switch (state) {
    case Qt::Checked:
        return checkchecked;
    case Qt::PartiallyChecked:
        return checkgreyed;
    case Qt::Unchecked:
        break;
    }
    return checkunchecked;
}

StateCheckBox::StateCheckBox(Reading reading, QWidget* parent)
    : QCheckBox(parent), reading_(reading) {}

void StateCheckBox::setvalue(std::int16_t value) {
    if (value < checkunchecked || value > checkgreyed) {
        const bool on = reading_ == Reading::abovezero ? value > 0 : value != 0;
        value = on ? checkchecked : checkunchecked;
    }
    setCheckState(toqtcheckstate(value));
}

std::int16_t StateCheckBox::value() const {
    return fromqtcheckstate(checkState());
}

void StateCheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace vantorello
