// The Options menu's dialogs for how a run goes: its step length and its stop condition.
// Each shows the set's value, and on OK gives the new one; Cancel changes nothing.
#pragma once

#include <cstdint>

#include "core/stopcondition.h"

class QWidget;

namespace vantorello {

bool askStepLength(QWidget* parent, std::int32_t& stepMs);
bool askStopCondition(QWidget* parent, StopCondition& stop);

} // namespace vantorello
