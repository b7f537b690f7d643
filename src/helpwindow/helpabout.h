// The Help and About commands: each fills a fresh HelpWindow and shows it modally, returning when
// the user closes it.
#pragma once

#include <string>

#include <QString>
#include <QWidget>

#include "platform/desktop.h"

namespace vantorello {

// What About says, and the start button's tip, where the start/stop key is the program's:
// "F6 starts and stops from any window".
QString hotkeyLine(const std::string& keyName);
// Theirs where no key is the program's.
inline constexpr const char* buttonOnlyLine = "Start and stop a run with the button";

void showHelp(AddressOpener& opener, QWidget* parent = nullptr);
// heldKey: the start/stop key as texts name it where it is the program's, so the window may
// offer it; empty where it is not.
void showAbout(AddressOpener& opener, QWidget* parent = nullptr, const std::string& heldKey = "F6");

} // namespace vantorello
