#include "mainwindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTimer>

#include "accessible/describe.h"
#include "commandline.h"
#include "core/numbers.h"
#include "helpwindow/helpabout.h"
#include "keysduringrun.h"
#include "messageboxes.h"
#include "statecheckbox.h"
#include "statustexts.h"

namespace vantorello {

namespace {

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}
std::string stdtext(const QString& text) {
    return text.toStdString();
}
QString decimal(std::int64_t value) {
    return qtext(plaindecimal(value));
}

const QString writetext = QStringLiteral("Write text");

} // namespace

MainWindow::MainWindow(ActionTable& table, RunEngine& engine, Desktop& desktop,
                       std::function<void()> seedrandom, const CommandLine& commandline,
                       QWidget* parent)
    : QMainWindow(parent), table_(table), engine_(engine), desktop_(desktop),
      seedrandom_(std::move(seedrandom)), exithandler_([] { QCoreApplication::exit(0); }),
      startfile_(commandline.filename), statuslog_(commandline.verbose ? stdout : nullptr) {
    setObjectName(QStringLiteral("Form1"));
    buildcontrols();
    buildmenus();
    connectsignals();
    engine_.setview(this);
    desktop_.setlistener(this);
    new KeysDuringRun([this] { return running(); }, this);
    prepare(commandline.argumenttext);
    fitcontrols();
    if (commandline.autostart)
        autostart_ = true;
}

MainWindow::~MainWindow() {
    runtimer->stop();
    pointertimer->stop();
    if (capturing_)
        desktop_.endcapture();
    if (hotkeyheld_)
        desktop_.releasehotkey();
    desktop_.setlistener(nullptr);
    engine_.setview(nullptr);
}

void MainWindow::connectsignals() {
    connect(intervalfield, &QLineEdit::textChanged, this, [this] { storeslot(selectedslot_); });
    for (QLineEdit* field : {xpos, ypos, textfield})
        field->installEventFilter(this);
    for (StateCheckBox* box : {activecheck, randomcheck, tremblecheck})
        connect(box, &QCheckBox::stateChanged, this, [this] { storeslot(selectedslot_); });
    connect(kindbox, &QComboBox::activated, this, [this] { kindpicked(); });
    connect(slotscroll, &QScrollBar::valueChanged, this, [this] { slotchanged(); });
    connect(getbutton, &QPushButton::clicked, this, [this] { getbuttonclick(); });
    connect(startbutton, &QPushButton::clicked, this, [this] { startorstop(); });
    connect(runtimer, &QTimer::timeout, this, [this] {
        engine_.timertick();
        desktop_.pumpevents(); // after the tick's own desktop calls
    });
    connect(pointertimer, &QTimer::timeout, this, [this] { pointerreadout(); });
    connect(ontopitem, &QAction::triggered, this, [this] { ontopclick(); });
    connect(notontopitem, &QAction::triggered, this, [this] { notontopclick(); });
    connect(helpitem, &QAction::triggered, this, [this] { showhelp(desktop_, this); });
    connect(aboutitem, &QAction::triggered, this,
            [this] { showabout(desktop_, this, hotkeyheld_); });
    const int source = desktop_.eventsource();
    if (source >= 0) {
        desktopevents_ = new QSocketNotifier(source, QSocketNotifier::Read, this);
        connect(desktopevents_, &QSocketNotifier::activated, this,
                [this] { desktop_.pumpevents(); });
    }
}

void MainWindow::prepare(const QString& argumenttext) {
    if (seedrandom_)
        seedrandom_();
    pointertimer->start(100);
    capturing_ = false;
    filling_ = false;
    fillcontrols();
    textfield->hide();
    slotscroll->setValue(slotscroll->maximum());
    selectscrolledslot();
    showslot(selectedslot_);
    setstartcaption(startcaption);
    engine_.stopquietly();
    notontopitem->setEnabled(false);
    setWindowTitle(apptitle);
    autostart_ = autostartswitch(argumenttext);
}

void MainWindow::fillcontrols() {
    for (const auto name : kindnames)
        kindbox->addItem(
            QString::fromUtf8(name.data(), static_cast<QString::size_type>(name.size())));
    slotscroll->setMaximum(nbactions - 1);
    slotscroll->setMinimum(1);
    table_.resettodefaults();
    kindbox->setEditText(QStringLiteral("Left Click"));
    // An ordinary change: its write-back fills slot 0 from the panel as it stands.
    intervalfield->setText(QStringLiteral("10"));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownonce_)
        return;
    shownonce_ = true;
    // The window has its native handle now, which some desktops tie the key to.
    hotkeyheld_ = desktop_.claimhotkey(winId());
    // Only a key that is ours is offered; where another program has it, the user hears so once.
    startbutton->setToolTip(hotkeyheld_ ? QStringLiteral("Start or stop the run\n") +
                                              QString::fromLatin1(hotkeyline)
                                        : QStringLiteral("Start or stop the run"));
    if (!hotkeyheld_)
        setstatus("F6 belongs to another program");
    QTimer::singleShot(0, this, [this] { aftershow(); });
}

void MainWindow::aftershow() {
    if (!startfile_.empty() && !loadfile(startfile_))
        return; // the user has seen why; a run on the old table is not what was asked for
    if (autostart_ && !running())
        dorun();
}

void MainWindow::hotkeypressed() {
    // A run never starts under one of our dialogs, nor while Get waits for its press.
    if (QApplication::activeModalWidget() || capturing_)
        return;
    startorstop();
}

void MainWindow::startorstop() {
    if (running()) {
        engine_.startbuttonclick();
        return;
    }
    // What was typed and not yet stored is what runs, as if the user had clicked into
    // another field first.
    storeslot(selectedslot_);
    // The press Get waits for would take the run's own first click.
    const bool getended = capturing_;
    if (getended)
        endget();
    engine_.startbuttonclick();
    if (getended)
        setstatus("Automation started; Get was cancelled");
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == xpos || watched == ypos || watched == textfield)) {
        storeslot(selectedslot_);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setstatus(const std::string& cs) {
    statuslabel->setText(qtext(cs));
    // The label's name stays "Status" and what it shows is its value, which QLabel does not
    // report itself: a screen reader hears each new text as it comes.
    QAccessibleValueChangeEvent changed(statuslabel, statuslabel->text());
    QAccessible::updateAccessibility(&changed);
    statuslog_.shown(cs, running());
}

void MainWindow::setstartcaption(const std::string& caption) {
    startbutton->setText(qtext(caption));
}

bool MainWindow::continuetext() {
    QTimer::singleShot(0, this, [this] {
        engine_.typenextcharacter();
        desktop_.pumpevents(); // F6 may be waiting in the connection's queue
    });
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    engine_.stopquietly();
    QMainWindow::closeEvent(event);
}

void MainWindow::setruntimer(std::int32_t intervalms) {
    // Interval 0 means stopped; a Qt timer at 0 would fire without pause.
    if (intervalms <= 0) {
        runtimer->stop();
        return;
    }
    runtimer->start(intervalms);
}

void MainWindow::seteditingenabled(bool on) {
    editorframe->setEnabled(on);
    filemenu->menuAction()->setEnabled(on);
    helpmenu->menuAction()->setEnabled(on);
    for (QWidget* control :
         std::initializer_list<QWidget*>{xpos, ypos, activecheck, kindbox, textfield, intervalfield,
                                         randomcheck, tremblecheck, getbutton})
        control->setEnabled(on);
}

void MainWindow::showslot(std::int16_t nb) {
    if (!ActionTable::validslot(nb))
        return;
    const bool previous = filling_;
    filling_ = true;
    const Slot& slot = table_[nb];
    xpos->setText(decimal(slot.x));
    ypos->setText(decimal(slot.y));
    activecheck->setvalue(slot.active);
    kindbox->setEditText(qtext(slot.kindname()));
    textfield->setText(qtext(slot.text));
    intervalfield->setText(decimal(slot.interval));
    randomcheck->setvalue(slot.random);
    tremblecheck->setvalue(slot.tremble);
    actionnumber->setText(decimal(nb));
    showtextfield();
    filling_ = previous;
}

void MainWindow::storeslot(std::int16_t nb) {
    if (filling_ || running())
        return;
    if (!ActionTable::validslot(nb))
        return;
    Slot& slot = table_[nb];
    slot.x = fieldvalue32(stdtext(xpos->text()));
    slot.y = fieldvalue32(stdtext(ypos->text()));
    slot.active = activecheck->value();
    slot.setkind(stdtext(kindbox->currentText()));
    slot.text = stdtext(textfield->text());
    slot.interval = fieldvalue32(stdtext(intervalfield->text()));
    slot.random = randomcheck->value();
    slot.tremble = tremblecheck->value();
}

void MainWindow::showtextfield() {
    const bool write = kindbox->currentText() == writetext;
    textfield->setVisible(write);
    // Every action of a run comes here: a screen reader hears of the name only when it changes.
    const QString& title = write ? writeframetitle : plainframetitle;
    if (kindframe->title() == title)
        return;
    kindframe->setTitle(title);
    nameaftertitle(*kindframe);
}

void MainWindow::kindpicked() {
    showtextfield();
    storeslot(selectedslot_);
}

void MainWindow::selectscrolledslot() {
    // The bar counts the other way: its lowest value is the highest slot.
    actionnumber->setText(decimal(nbactions - slotscroll->value()));
    // The slot is read back from the number the label shows, so the slot edited is always
    // the one the user sees named.
    selectedslot_ = roundto16(readnumber(stdtext(actionnumber->text())).value);
}

void MainWindow::slotchanged() {
    storeslot(selectedslot_);
    filling_ = true;
    selectscrolledslot();
    showslot(selectedslot_);
    filling_ = false;
}

void MainWindow::getbuttonclick() {
    if (running() || capturing_)
        return;
    storeslot(selectedslot_);
    if (!desktop_.capturenextpress(winId())) {
        setstatus(capturebusy);
        return;
    }
    setstatus(capturehint);
    getbutton->hide();
    capturing_ = true;
}

void MainWindow::capturedpress(MouseButton) {
    if (!capturing_)
        return;
    Point p;
    desktop_.pointerposition(p);
    xpos->setText(decimal(p.x));
    ypos->setText(decimal(p.y));
    setstatus("");
    endget();
    activecheck->setvalue(checkchecked);
    storeslot(selectedslot_);
}

void MainWindow::endget() {
    getbutton->show();
    capturing_ = false;
    desktop_.endcapture();
}

void MainWindow::pointerreadout() {
    Point p;
    const bool known = desktop_.pointerposition(p);
    // Where the desktop tells no program where the pointer is, the readout is the last
    // position set or captured, marked with a star.
    const bool live = desktop_.pointerislive();
    pointerlabel->setText(known ? u'(' + decimal(p.x) + QStringLiteral(" , ") + decimal(p.y) +
                                      u')' + (live ? QString() : QStringLiteral("*"))
                                : QStringLiteral("(? , ?)"));
    if (live != readoutlive_) {
        readoutlive_ = live;
        pointerlabel->setToolTip(live
                                     ? QString::fromLatin1(pointername)
                                     : QString::fromLatin1(pointername) +
                                           QStringLiteral("*: the last one set or "
                                                          "captured; this desktop tells no program "
                                                          "where it is"));
    }
    desktop_.pumpevents(); // after this read and any other desktop call since the last pump
}

void MainWindow::ontopclick() {
    ontopitem->setEnabled(false);
    notontopitem->setEnabled(true);
    desktop_.setstayontop(winId(), true);
}

void MainWindow::notontopclick() {
    notontopitem->setEnabled(false);
    ontopitem->setEnabled(true);
    desktop_.setstayontop(winId(), false);
}

int MainWindow::msgbox(const std::string& text, int code, const std::string& title) {
    return showmessagebox(this, qtext(text), code, qtext(title));
}

} // namespace vantorello
