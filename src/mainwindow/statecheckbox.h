// A check box that holds the program's check states: 0 unchecked, 1 checked, 2 greyed.
// This is the one place that maps them to Qt's states.
#pragma once

#include <cstdint>

#include <QCheckBox>

#include "core/actiontable.h"

namespace vantorello {

Qt::CheckState toQtCheckState(std::int16_t value);
std::int16_t fromQtCheckState(Qt::CheckState state);

class StateCheckBox : public QCheckBox {
  public:
    // How a value outside 0..2 (only a loaded file holds one) shows: the way the run reads
    // the field, as active above 0 or as on when non-zero.
    enum class Reading { AboveZero, NonZero };

    explicit StateCheckBox(Reading reading, QWidget* parent = nullptr);

    void setValue(std::int16_t value);
    std::int16_t value() const;

  protected:
    // A user's click flips between unchecked and checked, also after the box showed greyed.
    void nextCheckState() override;

  private:
    Reading m_reading;
};

} // namespace vantorello
