// The program's icon in the desktop's tray, where the desktop has one: it shows whether a
// run is on, and its menu starts and stops the run, shows or hides the window and quits. It
// owns no run logic: its items call what the window's own controls call.
#pragma once

#include <functional>

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace vantorello {

struct TrayCommands {
    std::function<void()> startOrStop;
    std::function<void()> showOrHideWindow;
    std::function<void()> exit;
    std::function<bool()> windowShown;
    // Whether the start item may be used now (not under a dialog, say).
    std::function<bool()> startAllowed;
};

class TrayIcon : public QObject {
  public:
    TrayIcon(TrayCommands commands, QObject* parent);
    ~TrayIcon() override;

    // Whether the desktop has a tray to put the icon in now.
    static bool available();

    void showRunning(bool running);
    bool showsRunning() const { return m_showsRunning; }

    QSystemTrayIcon* icon() const { return m_icon; }
    QMenu* menu() const { return m_menu; }

  private:
    TrayCommands m_commands;
    QMenu* m_menu = nullptr;
    QSystemTrayIcon* m_icon = nullptr;
    QAction* m_startItem = nullptr;
    QAction* m_windowItem = nullptr;
    QAction* m_exitItem = nullptr;
    bool m_showsRunning = false;
};

} // namespace vantorello
