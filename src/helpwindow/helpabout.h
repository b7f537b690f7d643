// The Help and About commands: each fills a fresh HelpWindow and shows it modally, returning when
// the user closes it.
#pragma once

#include <QWidget>

#include "platform/desktop.h"

namespace vantorello {

// What About says, and the start button's tip, where F6 is the program's.
inline constexpr const char* hotkeyLine = "F6 starts and stops from any window";

void showHelp(AddressOpener& opener, QWidget* parent = nullptr);
// hotkeyHeld: whether F6 is the program's, so the window may offer it.
void showAbout(AddressOpener& opener, QWidget* parent = nullptr, bool hotkeyHeld = true);

} // namespace vantorello
