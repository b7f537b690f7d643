// The Options menu's items for how a run goes, and the command line's say over them.
#include <QAction>
#include <QMenu>

#include "core/duration.h"
#include "mainwindow.h"
#include "runoptionsdialogs.h"

namespace vantorello {

void MainWindow::buildRunOptionItems() {
    // After the tray's item, in the same group: how the window and the run behave.
    m_stepLengthItem = m_optionsMenu->addAction(QStringLiteral("&Step length…"));
    m_stepLengthItem->setObjectName(QStringLiteral("stepLengthItem"));
    m_stopConditionItem = m_optionsMenu->addAction(QStringLiteral("S&top condition…"));
    m_stopConditionItem->setObjectName(QStringLiteral("stopConditionItem"));
    connect(m_stepLengthItem, &QAction::triggered, this, [this] { stepLengthClick(); });
    connect(m_stopConditionItem, &QAction::triggered, this, [this] { stopConditionClick(); });
}

void MainWindow::stepLengthClick() {
    if (running())
        return;
    std::int32_t step = m_table.options.stepMs;
    if (!askStepLength(this, step))
        return;
    m_table.options.stepMs = step;
    setStatus("Step length " + std::to_string(step) + " ms");
}

void MainWindow::stopConditionClick() {
    if (running())
        return;
    StopCondition stop = m_table.options.stop;
    if (!askStopCondition(this, stop))
        return;
    m_table.options.stop = stop;
    std::string said = "A run goes on until stopped";
    if (stop.any()) {
        said = "A run stops after ";
        if (stop.rounds > 0)
            said += std::to_string(stop.rounds) + (stop.rounds == 1 ? " round" : " rounds");
        if (stop.rounds > 0 && stop.seconds > 0)
            said += " or ";
        if (stop.seconds > 0)
            said += spokenDuration(stop.seconds);
    }
    setStatus(said);
}

void MainWindow::applyCommandLineRunOptions() {
    if (m_commandLineStepMs > 0)
        m_table.options.stepMs = m_commandLineStepMs;
    // A stop condition given replaces the set's whole.
    if (m_commandLineStop.any())
        m_table.options.stop = m_commandLineStop;
}

void MainWindow::runFinished() {
    if (m_exitWhenDone && m_exitHandler)
        m_exitHandler();
}

} // namespace vantorello
