// The Help and About commands: each fills a fresh HelpWindow and shows it modally, returning when
// the user closes it.
#pragma once

#include <QWidget>

#include "platform/desktop.h"

namespace vantorello {

// What About says, and the start button's tip, where F6 is the program's.
inline constexpr const char* hotkeyline = "F6 starts and stops from any window";

void showhelp(Desktop& desktop, QWidget* parent = nullptr);
// hotkeyheld: whether F6 is the program's, so the window may offer it.
void showabout(Desktop& desktop, QWidget* parent = nullptr, bool hotkeyheld = true);

} // namespace vantorello
