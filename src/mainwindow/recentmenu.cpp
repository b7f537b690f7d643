// File → Recent and Options → "Open the last set at start": the sets loaded or saved last,
// as the user's settings keep them.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include "commandline.h"
#include "filecommands.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "usersettings.h"

namespace vantorello {

void MainWindow::buildRecentItems(QAction* before) {
    m_recentMenu = new QMenu(QStringLiteral("&Recent"), m_fileMenu);
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    m_fileMenu->insertMenu(before, m_recentMenu);
    // Filled as it opens, so that another copy's changes show too.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    fillRecentMenu();

    m_openLastItem = m_optionsMenu->addAction(QStringLiteral("&Open the last set at start"));
    m_openLastItem->setObjectName(QStringLiteral("openLastItem"));
    m_openLastItem->setCheckable(true);
    m_openLastItem->setChecked(UserSettings().openLastAtStart());
    connect(m_openLastItem, &QAction::toggled, this,
            [](bool on) { UserSettings().setOpenLastAtStart(on); });
}

void MainWindow::fillRecentMenu() {
    m_recentMenu->clear();
    const QStringList sets = UserSettings().recentSets();
    for (const QString& path : sets) {
        QAction* item = m_recentMenu->addAction(QFileInfo(path).fileName());
        item->setObjectName(QStringLiteral("recentItem"));
        item->setData(path);
        item->setToolTip(path);
        connect(item, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    m_recentMenu->setToolTipsVisible(true);
    m_recentMenu->menuAction()->setEnabled(!sets.isEmpty());
}

bool MainWindow::openRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        UserSettings().removeRecentSet(path);
        fillRecentMenu();
        QMessageBox::warning(
            this, appTitle,
            QStringLiteral("The set %1 is gone; it is taken off the recent sets.").arg(path));
        return false;
    }
    return loadFile(fileSystemName(path));
}

void MainWindow::rememberSet(const std::string& name) {
    UserSettings().addRecentSet(
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(name))).absoluteFilePath());
    fillRecentMenu();
}

void MainWindow::openLastSetAtStart() {
    if (!UserSettings().openLastAtStart())
        return;
    const QStringList sets = UserSettings().recentSets();
    if (sets.isEmpty())
        return;
    if (!QFileInfo::exists(sets.front())) {
        UserSettings().removeRecentSet(sets.front());
        fillRecentMenu();
        setStatus("The last set is gone: " + QFileInfo(sets.front()).fileName().toStdString());
        return;
    }
    loadFile(fileSystemName(sets.front()));
}

} // namespace vantorello
