// The desktop on KDE Plasma's KWin: input through KWin's fake input protocol (the Wayland
// connection's part, shared with the wlroots compositors' desktop), the start/stop key through
// Plasma's global shortcut service and "stay on top" through a KWin script. KWin lends fake input
// only to programs whose installed desktop entry names the protocol; nobody is asked.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include "globalshortcut.h"
#include "platform/wayland/waylanddesktop.h"

namespace vantorello {

class KdeDesktop : public QObject, public WaylandDesktop {
    Q_OBJECT
  public:
    explicit KdeDesktop(const QDBusConnection& bus);
    ~KdeDesktop() override;
    // The compositor's connection, not QObject's signals.
    using WaylandDesktop::connect;

    bool setStayOnTop(WindowHandle window, bool onTop) override;
    bool claimHotkey(WindowHandle window, const KeyCombination& key) override;
    void releaseHotkey() override;
    void setListener(DesktopListener* listener) override;

  private:
    QDBusConnection m_bus;
    kde::GlobalShortcut m_shortcut;
    DesktopListener* m_listener = nullptr;
};

} // namespace vantorello
