#include "mainwindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTimer>

#include "accessible/describe.h"
#include "commandline.h"
#include "core/clickrecording.h"
#include "core/numbers.h"
#include "helpwindow/helpabout.h"
#include "keysduringrun.h"
#include "messageboxes.h"
#include "statecheckbox.h"
#include "statustexts.h"
#include "trayicon.h"
#include "usersettings.h"

namespace vantorello {

namespace {

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}
std::string stdText(const QString& text) {
    return text.toStdString();
}
QString decimal(std::int64_t value) {
    return qtText(plainDecimal(value));
}

const QString writeText = QStringLiteral("Write text");

} // namespace

MainWindow::MainWindow(ActionTable& table, RunEngine& engine, Desktop& desktop,
                       std::function<void()> seedRandom, const CommandLine& commandLine,
                       QWidget* parent)
    : QMainWindow(parent), m_table(table), m_engine(engine), m_desktop(desktop),
      m_seedRandom(std::move(seedRandom)), m_exitHandler([] { QCoreApplication::exit(0); }),
      m_startFile(commandLine.filename), m_commandLineStepMs(commandLine.stepMs),
      m_commandLineStop(commandLine.stop), m_exitWhenDone(commandLine.exitWhenDone),
      m_statusLog(commandLine.verbose ? stdout : nullptr),
      m_startStopKey(commandLine.hotkey ? *commandLine.hotkey : UserSettings().startStopKey()) {
    setObjectName(QStringLiteral("mainWindow"));
    buildControls();
    buildMenus();
    connectSignals();
    m_engine.setView(&m_runDisplay);
    m_desktop.setListener(&m_desktopReports);
    new KeysDuringRun([this] { return running(); }, this);
    prepare(commandLine.argumentText);
    fitControls();
    if (commandLine.autostart)
        m_autostart = true;
}

MainWindow::~MainWindow() {
    m_runTimer->stop();
    m_pointerTimer->stop();
    if (m_capturing || m_recording)
        m_desktop.endCapture();
    if (m_hotkeyHeld)
        m_desktop.releaseHotkey();
    m_desktop.setListener(nullptr);
    m_engine.setView(nullptr);
}

void MainWindow::connectSignals() {
    connect(m_intervalField, &QLineEdit::textChanged, this, [this] { storeSlot(m_selectedSlot); });
    for (QLineEdit* field : {m_xField, m_yField, m_textField})
        field->installEventFilter(this);
    for (StateCheckBox* box : {m_activeCheck, m_randomCheck, m_trembleCheck})
        connect(box, &QCheckBox::stateChanged, this, [this] { storeSlot(m_selectedSlot); });
    connect(m_atPointerCheck, &QCheckBox::stateChanged, this, [this] {
        showGetButton();
        storeSlot(m_selectedSlot);
    });
    connect(m_kindBox, &QComboBox::activated, this, [this] { kindPicked(); });
    connect(m_slotScroll, &QScrollBar::valueChanged, this, [this] { slotChanged(); });
    connect(m_getButton, &QPushButton::clicked, this, [this] { getButtonClick(); });
    // Only while Get waits: Esc takes no position and changes nothing.
    m_cancelGet = new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { cancelGet(); });
    m_cancelGet->setEnabled(false);
    connect(m_startButton, &QPushButton::clicked, this, [this] { startOrStop(); });
    connect(m_runTimer, &QTimer::timeout, this, [this] {
        m_engine.timerTick();
        m_desktop.pumpEvents(); // after the tick's own desktop calls
    });
    connect(m_pointerTimer, &QTimer::timeout, this, [this] { pointerReadout(); });
    connect(m_onTopItem, &QAction::triggered, this, [this] { onTopClick(); });
    connect(m_notOnTopItem, &QAction::triggered, this, [this] { notOnTopClick(); });
    connect(m_helpItem, &QAction::triggered, this, [this] { showHelp(m_desktop, this); });
    connect(m_aboutItem, &QAction::triggered, this,
            [this] { showAbout(m_desktop, this, m_hotkeyHeld ? startStopKeyName() : ""); });
    const int source = m_desktop.eventSource();
    if (source >= 0) {
        m_desktopEvents = new QSocketNotifier(source, QSocketNotifier::Read, this);
        connect(m_desktopEvents, &QSocketNotifier::activated, this,
                [this] { m_desktop.pumpEvents(); });
    }
}

void MainWindow::prepare(const QString& argumentText) {
    if (m_seedRandom)
        m_seedRandom();
    m_pointerTimer->start(100);
    m_capturing = false;
    m_filling = false;
    fillControls();
    m_textField->hide();
    m_slotScroll->setValue(m_slotScroll->maximum());
    selectScrolledSlot();
    showSlot(m_selectedSlot);
    setStartCaption(startCaption);
    m_engine.stopQuietly();
    m_notOnTopItem->setEnabled(false);
    setWindowTitle(appTitle);
    m_autostart = autostartSwitch(argumentText);
}

void MainWindow::fillControls() {
    for (const auto name : kindNames)
        m_kindBox->addItem(
            QString::fromUtf8(name.data(), static_cast<QString::size_type>(name.size())));
    m_slotScroll->setMaximum(nbActions - 1);
    m_slotScroll->setMinimum(1);
    m_table.resetToDefaults();
    m_kindBox->setEditText(QStringLiteral("Left Click"));
    // An ordinary change: its write-back fills slot 0 from the panel as it stands.
    m_intervalField->setText(QStringLiteral("10"));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The window has its native handle now, which some desktops tie the key to.
    claimStartStopKey();
    setUpTray();
    QTimer::singleShot(0, this, [this] { afterShow(); });
}

void MainWindow::afterShow() {
    keepOnScreen();
    if (!m_startFile.empty() && !loadFile(m_startFile))
        return; // the user has seen why; a run on the old table is not what was asked for
    if (m_startFile.empty())
        openLastSetAtStart();
    applyCommandLineRunOptions();
    if (m_autostart && !running())
        m_engine.start();
}

void MainWindow::hotkeyPressed() {
    // A run never starts under one of our dialogs; while Get waits, the key cancels it.
    if (QApplication::activeModalWidget())
        return;
    if (m_capturing) {
        cancelGet();
        return;
    }
    // It ends a recording as Esc does, where the keyboard is elsewhere.
    if (m_recording) {
        endRecording();
        return;
    }
    startOrStop();
}

void MainWindow::inputEnded(const std::string& why) {
    if (running())
        m_engine.startButtonClick();
    setStatus(why);
}

void MainWindow::startOrStop() {
    if (running()) {
        m_engine.startButtonClick();
        return;
    }
    // The recording ends, kept, before the run's clicks could be recorded.
    endRecording();
    // What was typed and not yet stored is what runs, as if the user had clicked into
    // another field first.
    storeSlot(m_selectedSlot);
    // The press Get waits for would take the run's own first click.
    const bool getEnded = m_capturing;
    if (getEnded)
        endGet();
    m_engine.startButtonClick();
    if (getEnded && running())
        setStatus("Automation started; Get was cancelled");
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_xField || watched == m_yField || watched == m_textField)) {
        storeSlot(m_selectedSlot);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setStatus(const std::string& cs) {
    m_statusLabel->setText(qtText(cs));
    // The label's name stays "Status" and what it shows is its value, which QLabel does not
    // report itself: a screen reader hears each new text as it comes.
    QAccessibleValueChangeEvent changed(m_statusLabel, m_statusLabel->text());
    QAccessible::updateAccessibility(&changed);
    m_statusLog.shown(cs, running());
}

void MainWindow::setStartCaption(const std::string& caption) {
    m_startButton->setText(qtText(caption));
    // The engine names the button at every start and stop.
    if (m_tray)
        m_tray->showRunning(running());
}

bool MainWindow::continueText() {
    QTimer::singleShot(0, this, [this] {
        m_engine.typeNextCharacter();
        m_desktop.pumpEvents(); // the key may be waiting in the connection's queue
    });
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_engine.stopQuietly();
    QMainWindow::closeEvent(event);
}

void MainWindow::setRunTimer(std::int32_t intervalMs) {
    // Interval 0 means stopped; otherwise one tick, after which the engine sets the next.
    if (intervalMs <= 0) {
        m_runTimer->stop();
        return;
    }
    m_runTimer->start(intervalMs);
}

void MainWindow::setEditingEnabled(bool on) {
    m_editorFrame->setEnabled(on);
    m_fileMenu->menuAction()->setEnabled(on);
    m_helpMenu->menuAction()->setEnabled(on);
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_xField, m_yField, m_activeCheck, m_kindBox, m_textField, m_intervalField,
             m_randomCheck, m_trembleCheck, m_getButton, m_atPointerCheck})
        control->setEnabled(on);
    // The run reads them when it starts.
    m_stepLengthItem->setEnabled(on);
    m_stopConditionItem->setEnabled(on);
}

void MainWindow::showSlot(std::int16_t nb) {
    if (!ActionTable::validSlot(nb))
        return;
    const bool previous = m_filling;
    m_filling = true;
    const Slot& slot = m_table[nb];
    m_xField->setText(decimal(slot.x));
    m_yField->setText(decimal(slot.y));
    m_activeCheck->setValue(slot.active);
    m_kindBox->setEditText(qtText(slot.kindName()));
    m_textField->setText(qtText(slot.text));
    m_intervalField->setText(decimal(slot.interval));
    m_randomCheck->setValue(slot.random);
    m_trembleCheck->setValue(slot.tremble);
    m_atPointerCheck->setChecked(m_table.options.atPointer[static_cast<std::size_t>(nb)]);
    m_actionNumber->setText(decimal(nb));
    showTextField();
    showGetButton();
    m_filling = previous;
}

void MainWindow::storeSlot(std::int16_t nb) {
    // While recording, the table is ahead of the panel.
    if (m_filling || running() || m_recording)
        return;
    if (!ActionTable::validSlot(nb))
        return;
    Slot& slot = m_table[nb];
    slot.x = fieldValue32(stdText(m_xField->text()));
    slot.y = fieldValue32(stdText(m_yField->text()));
    slot.active = m_activeCheck->value();
    slot.setKind(stdText(m_kindBox->currentText()));
    slot.text = stdText(m_textField->text());
    slot.interval = fieldValue32(stdText(m_intervalField->text()));
    slot.random = m_randomCheck->value();
    slot.tremble = m_trembleCheck->value();
    m_table.options.atPointer[static_cast<std::size_t>(nb)] = m_atPointerCheck->isChecked();
}

void MainWindow::showGetButton() {
    m_getButton->setVisible(!m_capturing && !m_atPointerCheck->isChecked());
}

void MainWindow::showTextField() {
    const bool write = m_kindBox->currentText() == writeText;
    m_textField->setVisible(write);
    // Every action of a run comes here: a screen reader hears of the name only when it changes.
    const QString& title = write ? writeFrameTitle : plainFrameTitle;
    if (m_kindFrame->title() == title)
        return;
    m_kindFrame->setTitle(title);
    nameAfterTitle(*m_kindFrame);
}

void MainWindow::kindPicked() {
    showTextField();
    storeSlot(m_selectedSlot);
}

void MainWindow::selectScrolledSlot() {
    // The bar counts the other way: its lowest value is the highest slot.
    m_actionNumber->setText(decimal(nbActions - m_slotScroll->value()));
    // The slot is read back from the number the label shows, so the slot edited is always
    // the one the user sees named.
    m_selectedSlot = roundTo16(readNumber(stdText(m_actionNumber->text())).value);
}

void MainWindow::slotChanged() {
    storeSlot(m_selectedSlot);
    m_filling = true;
    selectScrolledSlot();
    showSlot(m_selectedSlot);
    m_filling = false;
}

void MainWindow::getButtonClick() {
    if (running() || m_capturing || m_recording)
        return;
    storeSlot(m_selectedSlot);
    if (!m_desktop.captureNextPress(winId())) {
        setStatus(captureBusy);
        return;
    }
    setStatus(captureHint);
    m_getButton->hide();
    m_capturing = true;
    m_cancelGet->setEnabled(true);
}

void MainWindow::capturedPress(MouseButton button) {
    if (m_recording) {
        recordedPress(button);
        return;
    }
    if (!m_capturing)
        return;
    Point p;
    m_desktop.pointerPosition(p);
    m_xField->setText(decimal(p.x));
    m_yField->setText(decimal(p.y));
    setStatus(stdText(QStringLiteral("Position set to (") + decimal(p.x) + QStringLiteral(" , ") +
                      decimal(p.y) + u')'));
    endGet();
    m_activeCheck->setValue(checkChecked);
    storeSlot(m_selectedSlot);
}

void MainWindow::endGet() {
    m_capturing = false;
    m_cancelGet->setEnabled(false);
    showGetButton();
    m_desktop.endCapture();
}

void MainWindow::cancelGet() {
    if (!m_capturing)
        return;
    endGet();
    setStatus(captureCancelled);
}

void MainWindow::pointerReadout() {
    Point p;
    const bool known = m_desktop.pointerPosition(p);
    // Where the desktop tells no program where the pointer is, the readout is the last
    // position set or captured, marked with a star.
    const bool live = m_desktop.pointerIsLive();
    m_pointerLabel->setText(known ? u'(' + decimal(p.x) + QStringLiteral(" , ") + decimal(p.y) +
                                        u')' + (live ? QString() : QStringLiteral("*"))
                                  : QStringLiteral("(? , ?)"));
    if (live != m_readoutLive) {
        m_readoutLive = live;
        m_pointerLabel->setToolTip(
            live ? QString::fromLatin1(pointerName)
                 : QString::fromLatin1(pointerName) +
                       QStringLiteral("*: the last one set or "
                                      "captured; this desktop tells no program "
                                      "where it is"));
    }
    m_desktop.pumpEvents(); // after this read and any other desktop call since the last pump
}

void MainWindow::onTopClick() {
    // Where the desktop lets no program ask (GNOME, a wlroots compositor without sway's IPC),
    // the menu stays as it was and says so.
    if (!m_desktop.setStayOnTop(winId(), true)) {
        setStatus("this desktop cannot keep a window on top");
        return;
    }
    m_onTopItem->setEnabled(false);
    m_notOnTopItem->setEnabled(true);
}

void MainWindow::notOnTopClick() {
    if (!m_desktop.setStayOnTop(winId(), false)) {
        setStatus("this desktop cannot keep a window on top");
        return;
    }
    m_notOnTopItem->setEnabled(false);
    m_onTopItem->setEnabled(true);
}

} // namespace vantorello
