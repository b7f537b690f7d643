// The main window's controls and menus, placed in twips and fitted to their texts.
#include <cmath>
#include <cstdint>
#include <limits>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "accessible/describe.h"
#include "actionfile/actionformat.h"
#include "core/runengine.h"
#include "firstline.h"
#include "focusscrollbar.h"
#include "kindbox.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "numberfield.h"
#include "statecheckbox.h"
#include "statustexts.h"
#include "windowkit/fonts.h"
#include "windowkit/screenplace.h"
#include "windowkit/textfit.h"
#include "windowkit/twips.h"

namespace vantorello {

namespace {

template <typename W>
W* make(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    placeTwips(*widget, left, top, width, height);
    return widget;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top,
                 int width, int height) {
    return make(new QGroupBox(QString::fromLatin1(caption), parent), name, left, top, width,
                height);
}

QLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return make(new QLineEdit(parent), name, left, top, width, height);
}

StateCheckBox* checkbox(QWidget* parent, const char* name, StateCheckBox::Reading reading, int left,
                        int top, int width, int height) {
    return make(new StateCheckBox(reading, parent), name, left, top, width, height);
}

} // namespace

void MainWindow::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(msSansSerif(8.25));
    setCentralWidget(client);
    const QRect area = twipsRect(*client, 0, 0, 4950, 6720);
    client->setFixedSize(area.size());
    // The menu bar sits above the client area; the window takes exactly both.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    cascade(0);
    setWindowTitle(appTitle);

    m_editorFrame = frame(client, "editorFrame", "Action Edit Frame", 360, 100, 4215, 3975);
    addExplanation(*m_editorFrame, "Action editor");

    m_positionFrame =
        frame(m_editorFrame, "positionFrame", "Action nb.  /  Active  /         Mouse Position",
              360, 360, 3615, 1095);
    addExplanation(*m_positionFrame, "Action number, active state and position");
    m_actionNumber = make(new QLabel(QStringLiteral("999"), m_positionFrame), "actionNumber", 220,
                          360, 375, 315);
    m_actionNumber->setFont(msSansSerif(9.75, true));
    explain(*m_actionNumber, "Action number");
    m_slotScroll =
        make(new FocusScrollBar(Qt::Vertical, m_positionFrame), "slotScroll", 650, 360, 255, 255);
    explain(*m_slotScroll, "Choose the action");
    // Range and steps before any signal is connected: a new bar is 0..99 at 0, and narrowing
    // it later with a handler attached would report a change in the middle of the set-up.
    m_slotScroll->setRange(1, 32767);
    m_slotScroll->setValue(1);
    m_slotScroll->setSingleStep(1);
    m_slotScroll->setPageStep(1);
    // A scroll bar takes no focus by default; this one has its place in the tab order.
    m_slotScroll->setFocusPolicy(Qt::TabFocus);
    m_activeCheck = checkbox(m_positionFrame, "activeCheck", StateCheckBox::Reading::AboveZero,
                             1200, 360, 255, 315);
    explain(*m_activeCheck, "Active");
    m_xField = textBox(m_positionFrame, "xField", 1800, 360, 495, 315);
    explain(*m_xField, "X position");
    m_yField = textBox(m_positionFrame, "yField", 2400, 360, 495, 315);
    explain(*m_yField, "Y position");
    m_getButton = make(new QPushButton(QStringLiteral("Get"), m_positionFrame), "getButton", 3050,
                       360, 400, 315);
    addExplanation(*m_getButton, "Pick a position: click anywhere on the screen");
    // Under the position it replaces: the action works wherever the pointer is at its turn.
    m_atPointerCheck = make(new QCheckBox(QStringLiteral("At the pointer"), m_positionFrame),
                            "atPointerCheck", 1800, 700, 1650, 315);
    addExplanation(*m_atPointerCheck, "Click or type wherever the pointer is, not at the position");

    m_kindFrame = frame(m_editorFrame, "kindFrame", "What to do ?", 360, 1680, 3615, 855);
    addExplanation(*m_kindFrame, "Action and its text");
    m_kindBox = make(new KindBox(m_kindFrame), "kindBox", 240, 360, 1695, 315);
    explain(*m_kindBox, "What to do");
    m_kindBox->setEditText(QStringLiteral("Nothing"));
    m_textField = textBox(m_kindFrame, "textField", 2160, 360, 1335, 315);
    explain(*m_textField, "Text to type");

    m_waitFrame = frame(m_editorFrame, "waitFrame", "Interval (secs)  /  Random  /  Tremble", 360,
                        2760, 3615, 855);
    addExplanation(*m_waitFrame, "Wait after the action");
    m_intervalField = textBox(m_waitFrame, "intervalField", 240, 360, 735, 315);
    explain(*m_intervalField, "Interval in seconds");
    m_randomCheck =
        checkbox(m_waitFrame, "randomCheck", StateCheckBox::Reading::NonZero, 1550, 360, 255, 315);
    explain(*m_randomCheck, "Random wait between 1 and the interval");
    m_trembleCheck =
        checkbox(m_waitFrame, "trembleCheck", StateCheckBox::Reading::NonZero, 2400, 360, 255, 315);
    explain(*m_trembleCheck, "Tremble the pointer while waiting");

    keepFirstLine(*m_textField);
    for (QLineEdit* field : {m_xField, m_yField})
        keepNumberWithin(*field, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max());
    // The countdown of a run holds 16 bits: what the field shows is what is waited.
    keepNumberWithin(*m_intervalField, 0, std::numeric_limits<std::int16_t>::max());
    keepFirstLine(*m_kindBox->lineEdit());
    // As much as a file carries, so that a loaded text is never cut.
    m_textField->setMaxLength(static_cast<int>(textLimit));
    m_kindBox->lineEdit()->setMaxLength(static_cast<int>(textLimit));

    m_statusFrame = frame(client, "statusFrame", "Current Mouse Position /           Status", 360,
                          4240, 4215, 1050);
    addExplanation(*m_statusFrame, "Pointer position and status");
    m_pointerLabel = make(new QLabel(m_statusFrame), "pointerLabel", 240, 360, 1000, 315);
    explain(*m_pointerLabel, pointerName);
    m_statusLabel = make(new QLabel(m_statusFrame), "statusLabel", 1560, 360, 2415, 495);
    describe(*m_statusLabel, "Status");
    m_statusLabel->setFont(msSansSerif(8.25, true));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pointerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_actionNumber->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_startButton = make(new QPushButton(QStringLiteral("start/stop"), client), "startButton", 360,
                         5520, 4215, 975);
    m_startButton->setFont(msSansSerif(12, true));
    // Named by its caption as it changes; whether the start/stop key is offered is known
    // once it is shown.
    addExplanation(*m_startButton, "Start or stop the run");

    m_runTimer = new QTimer(this);
    m_runTimer->setObjectName(QStringLiteral("runTimer"));
    // Each step at its time from the run's start, to the millisecond.
    m_runTimer->setTimerType(Qt::PreciseTimer);
    // The engine sets each tick's time from the run's start, so no lateness adds up.
    m_runTimer->setSingleShot(true);
    m_pointerTimer = new QTimer(this);
    m_pointerTimer->setObjectName(QStringLiteral("pointerTimer"));

    QWidget::setTabOrder(m_startButton, m_activeCheck);
    QWidget::setTabOrder(m_activeCheck, m_xField);
    QWidget::setTabOrder(m_xField, m_yField);
    QWidget::setTabOrder(m_yField, m_atPointerCheck);
    QWidget::setTabOrder(m_atPointerCheck, m_kindBox);
    QWidget::setTabOrder(m_kindBox, m_textField);
    QWidget::setTabOrder(m_textField, m_intervalField);
    QWidget::setTabOrder(m_intervalField, m_trembleCheck);
    QWidget::setTabOrder(m_trembleCheck, m_randomCheck);
    QWidget::setTabOrder(m_randomCheck, m_getButton);
    QWidget::setTabOrder(m_getButton, m_slotScroll);
    m_startButton->setFocus();
}

void MainWindow::fitControls() {
    // The run's messages at their widest: each kind at the highest slot a run shows (the
    // last slot is never active), and the longest wait.
    QStringList status;
    for (const auto name : kindNames)
        status << QString::fromStdString(doingText(nbActions - 1, name));
    status << QString::fromStdString(waitingText(std::numeric_limits<std::int16_t>::max()))
           << QString::fromLatin1(startedText) << QString::fromLatin1(stoppedText)
           << QString::fromLatin1(captureHint) << QString::fromLatin1(captureBusy)
           << QString::fromLatin1(captureCancelled) << QString::fromLatin1(noActiveText)
           << QStringLiteral("Position set to (-8888 , -8888)")
           << QString::fromStdString(notAKindText(9, "Left Clik"));
    mustShow(*m_statusLabel, status);
    mustShow(*m_startButton, {QString::fromLatin1(startCaption), QString::fromLatin1(stopCaption)});
    // Four-digit positions, negative ones on a screen left of or above the first; digits are
    // all as wide as each other in these faces, eights are the widest where they are not. The
    // star marks a remembered position, where the desktop does not tell where the pointer is.
    mustShow(*m_pointerLabel, {QStringLiteral("(-1920 , -1080)"), QStringLiteral("(-8888 , -8888)"),
                               QStringLiteral("(-8888 , -8888)*")});
    for (QLineEdit* field : {m_xField, m_yField})
        mustShow(*field, {QStringLiteral("-1920"), QStringLiteral("-8888")});
    mustShow(*m_intervalField, {QStringLiteral("32767")});
    mustShow(*m_actionNumber, {QStringLiteral("10")});
    mustShow(*m_getButton, {QStringLiteral("Get")});
    mustShow(*m_atPointerCheck, {QStringLiteral("At the pointer")});
    mustShow(*m_kindFrame, {writeFrameTitle, plainFrameTitle});
    fitTexts(*this);
}

void MainWindow::cascade(int index) {
    m_cascadeIndex = index;
    // A later copy opens a title bar's height further right and down, as window managers
    // cascade. The designed place is kept where the window fits there; at a larger scale or
    // on a smaller screen the window moves just enough to lie wholly on the free area.
    const QPoint designed = twipsRect(*this, 2760, 3795, 0, 0).topLeft();
    const int step = twipsRect(*this, 0, 0, 360, 360).width();
    const QScreen* where = screen();
    if (!where) {
        move(designed + QPoint(index * step, index * step));
        return;
    }
    // At a fractional scale the window's device pixels are rounded and can spill one further.
    const int spill = where->devicePixelRatio() == std::floor(where->devicePixelRatio()) ? 0 : 1;
    const QRect free = where->availableGeometry().adjusted(0, 0, -spill, -spill);
    // The frame is known once the window is shown, and then checked again (keepOnScreen).
    const QSize size = isVisible() ? frameGeometry().size() : sizeHint();
    // A window that has to move keeps a little clear of the edges: a frame drawn by the
    // system can reach a few pixels beyond the one the toolkit knows of.
    const int margin = step / 4;
    const QRect inner = free.adjusted(margin, margin, -margin, -margin);
    const QPoint cascaded = designed + QPoint(index * step, index * step);
    move(free.contains(QRect(cascaded, size))
             ? cascaded
             : cascadePlace(inner, size, placeInside(inner, size, designed), step, index));
}

void MainWindow::keepOnScreen() {
    const QScreen* where = screen();
    if (where && !where->availableGeometry().contains(frameGeometry()))
        cascade(m_cascadeIndex);
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_loadItem = m_fileMenu->addAction(QStringLiteral("&Load"));
    m_loadItem->setObjectName(QStringLiteral("loadItem"));
    connect(m_loadItem, &QAction::triggered, this, &MainWindow::loadChosenFile);
    m_saveItem = m_fileMenu->addAction(QStringLiteral("&Save"));
    m_saveItem->setObjectName(QStringLiteral("saveItem"));
    connect(m_saveItem, &QAction::triggered, this, &MainWindow::saveToChosenFile);
    QAction* separator = m_fileMenu->addSeparator();
    m_exitItem = m_fileMenu->addAction(QStringLiteral("E&xit"));
    m_exitItem->setObjectName(QStringLiteral("exitItem"));
    connect(m_exitItem, &QAction::triggered, this, [this] { m_exitHandler(); });

    m_optionsMenu = bar->addMenu(QStringLiteral("&Options"));
    m_optionsMenu->setObjectName(QStringLiteral("optionsMenu"));
    m_onTopItem = m_optionsMenu->addAction(QStringLiteral("&Always on top"));
    m_onTopItem->setObjectName(QStringLiteral("onTopItem"));
    m_notOnTopItem = m_optionsMenu->addAction(QStringLiteral("&Not always on top"));
    m_notOnTopItem->setObjectName(QStringLiteral("notOnTopItem"));
    buildTrayItem();
    buildRecordItem();
    buildRunOptionItems();
    buildStartStopKeyItem();
    m_optionsMenu->addSeparator();
    buildRecentItems(separator);

    m_helpMenu = bar->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_helpItem = m_helpMenu->addAction(QStringLiteral("&Help"));
    m_helpItem->setObjectName(QStringLiteral("helpItem"));
    m_aboutItem = m_helpMenu->addAction(QStringLiteral("&About"));
    m_aboutItem->setObjectName(QStringLiteral("aboutItem"));
}

} // namespace vantorello
