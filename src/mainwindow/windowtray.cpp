// The window's side of the tray icon, made once the window is first shown where the desktop
// has a tray, and Options → "Minimise to tray".
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSettings>
#include <QTimer>

#include "mainwindow.h"
#include "trayicon.h"

namespace vantorello {

namespace {

const QString minimiseToTrayKey = QStringLiteral("tray/minimiseToTray");

// The user's own settings: an ini file in the configuration folder, the registry on Windows.
QSettings userSettings() {
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vantorello"),
            QStringLiteral("vantorello")};
}

} // namespace

void MainWindow::buildTrayItem() {
    m_optionsMenu->addSeparator();
    m_minimiseToTrayItem = m_optionsMenu->addAction(QStringLiteral("&Minimise to tray"));
    m_minimiseToTrayItem->setObjectName(QStringLiteral("minimiseToTrayItem"));
    m_minimiseToTrayItem->setCheckable(true);
    // Offered only where there is a tray to minimise to.
    m_minimiseToTrayItem->setVisible(false);
    connect(m_minimiseToTrayItem, &QAction::toggled, this,
            [](bool on) { userSettings().setValue(minimiseToTrayKey, on); });
}

void MainWindow::setUpTray() {
    if (!TrayIcon::available())
        return;
    TrayCommands commands;
    commands.startOrStop = [this] { startOrStop(); };
    commands.showOrHideWindow = [this] { showOrHideWindow(); };
    commands.exit = [this] { m_exitHandler(); };
    commands.windowShown = [this] { return isVisible() && !isMinimized(); };
    // As for the start/stop key: no run starts under one of our dialogs.
    commands.startAllowed = [] { return QApplication::activeModalWidget() == nullptr; };
    m_tray = new TrayIcon(std::move(commands), this);
    m_tray->showRunning(running());
    const QSignalBlocker quiet(m_minimiseToTrayItem);
    m_minimiseToTrayItem->setChecked(userSettings().value(minimiseToTrayKey, false).toBool());
    m_minimiseToTrayItem->setVisible(true);
}

void MainWindow::showOrHideWindow() {
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_tray ||
        !m_minimiseToTrayItem->isChecked() || !isMinimized())
        return;
    // Once the minimising is done: hiding in the middle of it confuses some window managers.
    QTimer::singleShot(0, this, [this] {
        if (isMinimized())
            hide();
    });
}

} // namespace vantorello
