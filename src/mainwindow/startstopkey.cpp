// The start/stop key: taken when the window first shows, chosen again in Options, and named
// by the texts that tell the user about it.
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "helpwindow/helpabout.h"
#include "mainwindow.h"
#include "startstopkeydialog.h"
#include "usersettings.h"

namespace vantorello {

void MainWindow::buildStartStopKeyItem() {
    m_startStopKeyItem = m_optionsMenu->addAction(QStringLiteral("Start/stop &key…"));
    m_startStopKeyItem->setObjectName(QStringLiteral("startStopKeyItem"));
    connect(m_startStopKeyItem, &QAction::triggered, this, [this] { startStopKeyClick(); });
}

std::string MainWindow::startStopKeyName() const {
    return m_desktopKeyName.empty() ? m_startStopKey.displayName() : m_desktopKeyName;
}

void MainWindow::claimStartStopKey() {
    m_hotkeyHeld = m_desktop.claimHotkey(winId(), m_startStopKey);
    showStartStopKey();
    // With several copies running, the one whose run the key starts and stops says so.
    if (m_hotkeyHeld)
        setStatus(startStopKeyName() + " starts and stops this window's run");
    else if (m_desktop.asksForKeyAtFirstRun())
        setStatus(startStopKeyName() + " is asked of the desktop at the first run");
    else
        setStatus(m_desktop.offersGlobalKey() ? startStopKeyName() + " belongs to another program"
                                              : "this desktop offers no global key");
}

void MainWindow::showStartStopKey() {
    // Only a key that is ours is offered; where another program has it, the user hears so
    // once; where no program can have one, the button is the way.
    QString tip = QStringLiteral("Start or stop the run");
    if (m_hotkeyHeld)
        tip += QLatin1Char('\n') + hotkeyLine(startStopKeyName());
    else if (!m_desktop.offersGlobalKey())
        tip += QLatin1Char('\n') + QString::fromLatin1(buttonOnlyLine);
    m_startButton->setToolTip(tip);
}

void MainWindow::hotkeyGiven(const std::string& keyName) {
    m_desktopKeyName = keyName;
    m_hotkeyHeld = true;
    showStartStopKey();
    setStatus(startStopKeyName() + " starts and stops this window's run");
}

void MainWindow::startStopKeyClick() {
    if (running())
        return;
    const auto take = [this](const KeyCombination& key) -> std::string {
        if (m_hotkeyHeld && key == m_startStopKey)
            return {};
        if (!m_desktopKeyName.empty())
            return "The desktop holds the key as " + m_desktopKeyName +
                   "; change it in the desktop's settings";
        // Not bound yet: the key is only noted, to be asked for.
        if (!m_hotkeyHeld && m_desktop.asksForKeyAtFirstRun()) {
            m_desktop.claimHotkey(winId(), key);
            m_startStopKey = key;
            return {};
        }
        if (!m_desktop.offersGlobalKey())
            return "This desktop lets no program have a key of its own";
        // A refused key leaves the one held before in force.
        if (!m_desktop.claimHotkey(winId(), key))
            return key.displayName() + " belongs to another program; choose another";
        m_startStopKey = key;
        m_hotkeyHeld = true;
        return {};
    };
    if (!askStartStopKey(this, m_startStopKey, take))
        return;
    UserSettings().setStartStopKey(m_startStopKey);
    showStartStopKey();
    setStatus(startStopKeyName() + (m_hotkeyHeld ? " starts and stops this window's run"
                                                 : " is asked of the desktop at the first run"));
}

} // namespace vantorello
