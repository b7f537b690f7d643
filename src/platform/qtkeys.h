// The start/stop key in Qt's key codes: what a key press in a window names, and the code
// with modifiers that Qt-based desktop services (Plasma's shortcuts) store.
#pragma once

#include <optional>

#include <QKeyCombination>
#include <Qt>

#include "platform/keycombination.h"

namespace vantorello {

// Nothing for a modifier alone or a key the program does not know.
std::optional<KeyCombination> combinationOfQtKey(int key, Qt::KeyboardModifiers held);
// The key and its modifiers as one int (Qt::CTRL | Qt::Key_S); 0 for none.
int qtKeyCodeOf(const KeyCombination& key);

} // namespace vantorello
