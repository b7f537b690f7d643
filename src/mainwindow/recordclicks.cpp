// Options → "Record clicks…": the presses that follow, anywhere on the screen, fill the
// actions from 1 until Esc (or the start/stop key); the desktop swallows them as it does
// Get's press.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleHints>

#include "core/clickrecording.h"
#include "mainwindow.h"

namespace vantorello {

namespace {

std::string recordedText(int count) {
    return "Recorded " + std::to_string(count) + (count == 1 ? " click" : " clicks");
}

} // namespace

void MainWindow::buildRecordItem() {
    m_recordClicksItem = m_optionsMenu->addAction(QStringLiteral("&Record clicks…"));
    m_recordClicksItem->setObjectName(QStringLiteral("recordClicksItem"));
    connect(m_recordClicksItem, &QAction::triggered, this, [this] { startRecording(); });
    // Esc reaches the window wherever the presses go, since they are all swallowed and so
    // never take the keyboard elsewhere.
    m_endRecordingKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_endRecordingKey->setObjectName(QStringLiteral("endRecordingKey"));
    m_endRecordingKey->setContext(Qt::ApplicationShortcut);
    m_endRecordingKey->setEnabled(false);
    connect(m_endRecordingKey, &QShortcut::activated, this, [this] { endRecording(); });
}

void MainWindow::startRecording() {
    if (running() || m_capturing || m_recording)
        return;
    // What was typed and not yet stored stays, as if the user had clicked elsewhere first.
    storeSlot(m_selectedSlot);
    if (!m_desktop.captureNextPress(winId())) {
        setStatus("The mouse is held by another program; try again");
        return;
    }
    const QStyleHints* hints = QGuiApplication::styleHints();
    m_recording = std::make_unique<ClickRecording>(
        m_table, m_table.options.stepMs, // the waits in the run's own steps
        DoubleClickLimits{hints->mouseDoubleClickInterval(), hints->mouseDoubleClickDistance()});
    m_recordingClock.start();
    m_endRecordingKey->setEnabled(true);
    m_recordClicksItem->setEnabled(false);
    // The panel only shows what is recorded; the fields take no typing meanwhile.
    setEditingEnabled(false);
    setStatus(recordedText(0) + "; Esc ends");
}

void MainWindow::recordedPress(MouseButton button) {
    Point where;
    m_desktop.pointerPosition(where);
    const int before = m_recording->recorded();
    if (m_recording->press(button, where, m_recordingClock.elapsed()) &&
        m_recording->recorded() != before)
        m_slotScroll->setValue(nbActions - m_recording->recorded());
    else
        showSlot(m_selectedSlot); // a double click now
    setStatus(recordedText(m_recording->recorded()) + "; Esc ends");
}

void MainWindow::endRecording() {
    if (!m_recording)
        return;
    m_recording->finish(m_recordingClock.elapsed());
    const int count = m_recording->recorded();
    m_recording.reset();
    m_desktop.endCapture();
    m_endRecordingKey->setEnabled(false);
    m_recordClicksItem->setEnabled(true);
    setEditingEnabled(true);
    showSlot(m_selectedSlot);
    setStatus(count == 0 ? std::string("No clicks recorded") : recordedText(count));
}

} // namespace vantorello
