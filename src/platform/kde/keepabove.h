// Keeping a window above the others on KDE Plasma, where no protocol lets a program ask for
// it: a small KWin script, loaded over D-Bus, sets the window manager's own "keep above"
// on this process's windows and is unloaded again.
#pragma once

#include <QDBusConnection>

namespace vantorello::kde {

// False when KWin's scripting could not be reached or refused the script.
bool setKeepAbove(const QDBusConnection& bus, qint64 processId, bool above);

} // namespace vantorello::kde
