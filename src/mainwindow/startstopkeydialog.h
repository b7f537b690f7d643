// Options → "Start/stop key…": the user presses the combination the run is to start and stop
// by. Keys that would be taken from the user's typing are refused at once, with the reason.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/keycombination.h"

class QKeyEvent;
class QWidget;

namespace vantorello {

// The key a key press names, its modifiers included; nothing for a modifier alone or a key
// the program does not know.
std::optional<KeyCombination> pressedCombination(const QKeyEvent& event);

// Shows current; take is asked to make the chosen key the program's on OK and answers why
// not (empty when it is), and the dialog stays open with that reason. True once a key was
// taken; Cancel changes nothing.
bool askStartStopKey(QWidget* parent, const KeyCombination& current,
                     const std::function<std::string(const KeyCombination&)>& take);

} // namespace vantorello
