/*
 * Ties the panel, which shows one action at a time, to the action table, the run engine and the
 * desktop. displayaction copies a slot of the table into the controls and bewaaraction copies the
 * controls back. Filling the controls fires the same signals as the user's changes, so a nonzero
 * showing_ mutes the write-back meanwhile. Timer1 drives the engine, Timer2 refreshes the pointer
 * position, and both then pump the desktop's events. While capturing_ is nonzero, Get waits for a
 * press, which arrives through capturedpress.
 */
#include "form1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTimer>

#include "commandline.h"
#include "core/numbers.h"
#include "helpwindow/helpabout.h"
#include "messageboxes.h"
#include "statecheckbox.h"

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

// writetextlayout compares the whole text of the kind box with this, so it must match that kind's
// name letter for letter.
const QString writetext = QStringLiteral("Write text");
const QString shortframe4 = QStringLiteral("What to do ? ");
const QString longframe4 = QStringLiteral("What to do ?                    /         Text");

} // namespace

Form1::Form1(ActionTable& table, RunEngine& engine, Desktop& desktop,
             std::function<void()> seedrandom, const CommandLine& commandline, QWidget* parent)
    : QMainWindow(parent), table_(table), engine_(engine), desktop_(desktop),
      seedrandom_(std::move(seedrandom)), exithandler_([] { QCoreApplication::exit(0); }),
      startfile_(commandline.file), statuslog_(commandline.verbose ? stdout : nullptr) {
    setObjectName(QStringLiteral("Form1"));
    buildcontrols();
    buildmenus();
    // The controls and menu actions must exist by now. The signals are connected before formload
    // on purpose: its changes to the controls are meant to reach the table.
    connectsignals();
    engine_.setview(this);
    desktop_.setlistener(this);
    formload(commandline.argumenttext);
    // Must follow formload, which sets autostart_ from the argument text and would wipe this out.
    if (commandline.autostart)
        autostart_ = -1;
}

Form1::~Form1() {
    Timer1->stop();
    Timer2->stop();
    if (capturing_)
        desktop_.endcapture();
    if (hotkeyheld_)
        desktop_.releasehotkey();
    // The desktop and the engine are held by reference and may outlive the window, so neither may
    // keep a pointer to it.
    desktop_.setlistener(nullptr);
    engine_.setview(nullptr);
}

void Form1::connectsignals() {
    connect(tijdveld, &QLineEdit::textChanged, this, [this] { bewaaraction(selaction_); });
    // No change signal of these three is connected. What is typed in them reaches the table with
    // the next write-back, for instance at a click into one of them, a change of another control
    // or a change of slot.
    for (QLineEdit* field : {xpos, ypos, tekstveld})
        field->installEventFilter(this);
    for (StateCheckBox* box : {activecheck, randomcheck, tremblecheck})
        connect(box, &QCheckBox::stateChanged, this, [this] { bewaaraction(selaction_); });
    // activated comes only from a pick by the user, not from the setEditText in displayaction.
    connect(possibilities, &QComboBox::activated, this, [this] { possibilitiesclick(); });
    // The edit part is a widget of its own that gets its own events, so the filter goes on both.
    possibilities->installEventFilter(this);
    possibilities->lineEdit()->installEventFilter(this);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { selectionchange(); });
    connect(getbutton, &QPushButton::clicked, this, [this] { getbuttonclick(); });
    connect(startbutton, &QPushButton::clicked, this, [this] { engine_.startbuttonclick(); });
    connect(Timer1, &QTimer::timeout, this, [this] {
        engine_.timertick();
        desktop_.pumpevents(); // after the tick's own desktop calls
    });
    connect(Timer2, &QTimer::timeout, this, [this] { pointerreadout(); });
    connect(ontop, &QAction::triggered, this, [this] { ontopclick(); });
    connect(notontop, &QAction::triggered, this, [this] { notontopclick(); });
    connect(Help2, &QAction::triggered, this, [this] { showhelp(desktop_, this); });
    connect(About, &QAction::triggered, this, [this] { showabout(desktop_, this); });
    const int source = desktop_.eventsource();
    // A negative source means there is nothing to watch; the desktop's events then wait for the
    // next pump by a timer, with Timer2 about a tenth of a second.
    if (source >= 0) {
        desktopevents_ = new QSocketNotifier(source, QSocketNotifier::Read, this);
        connect(desktopevents_, &QSocketNotifier::activated, this,
                [this] { desktop_.pumpevents(); });
    }
}

void Form1::formload(const QString& argumenttext) {
    if (seedrandom_)
        seedrandom_();
    Timer2->start(100);
    capturing_ = 0;
    showing_ = 0;
    initformstuff();
    tekstveld->hide();
    // The maximum is nbactions - 1, so the next line shows nbactions - (nbactions - 1) = 1: the
    // panel opens on slot 1.
    VScroll1->setValue(VScroll1->maximum());
    actionnumber->setText(decimal(nbactions - VScroll1->value()));
    selaction_ = roundto16(readnumber(stdtext(actionnumber->text())).value);
    displayaction(selaction_);
    setstartcaption(startcaption);
    engine_.state().running = 0;
    notontop->setEnabled(false);
    setWindowTitle(apptitle);
    autostart_ = 0;
    autostart_ = autostartswitch(argumenttext);
}

void Form1::initformstuff() {
    for (const auto name : kindnames)
        possibilities->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // The bar runs against the slot numbers. If nbactions were 11, the value 10 would show slot 1,
    // the value 8 slot 3 and the value 1 slot 10. The minimum of 1 keeps the last slot number at
    // nbactions - 1, and slot 0 is out of the bar's reach.
    VScroll1->setMaximum(nbactions - 1);
    VScroll1->setMinimum(1);
    table_.resettodefaults();
    possibilities->setEditText(QStringLiteral("Left Click"));
    // An ordinary change: its write-back fills slot 0 from the panel as it stands.
    tijdveld->setText(QStringLiteral("10"));
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window is shown again after being hidden; the key is claimed and the start file loaded the
    // first time only.
    if (shownonce_)
        return;
    shownonce_ = true;
    // The window has its native handle now, which some desktops tie the key to.
    hotkeyheld_ = desktop_.claimhotkey(winId());
    if (hotkeyheld_)
        startbutton->setToolTip(QStringLiteral("F6 starts and stops from any window"));
    // Runs from the event loop once this event has returned, so a message box about a failed load
    // does not open in the middle of showing the window.
    QTimer::singleShot(0, this, [this] { aftershow(); });
}

void Form1::aftershow() {
    if (!startfile_.isEmpty() && !loadfile(startfile_))
        return; // the user has seen why; a run on the old table is not what was asked for
    // Reached without a start file too; with one, the load has to come first so that the run uses
    // its actions.
    if (autostart_ && !running())
        dorun();
}

void Form1::hotkeypressed() {
    // A run never starts under one of our dialogs, nor while Get waits for its press.
    if (QApplication::activeModalWidget() || capturing_)
        return;
    // The same call as a click on the start button, so key and button cannot differ in what they
    // do.
    engine_.startbuttonclick();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == xpos || watched == ypos || watched == tekstveld)) {
        // Stores the panel before the field handles the press; returning false then lets the click
        // do its usual work.
        bewaaraction(selaction_);
        return false;
    }
    if (watched == possibilities || watched == possibilities->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            // Return in the edit part picks nothing, and stepping through the list from the
            // edit part is no pick either: only a choice from the open list is.
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool alt = key->modifiers() & Qt::AltModifier;
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // The plain keys are swallowed, while with Alt they pass, so that Alt+Down still
                // opens the list.
                return !alt;
            default:
                break;
            }
        } else if (event->type() == QEvent::Wheel) {
            // Otherwise turning the wheel over the box would change the kind by accident.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::zetstatus(const std::string& cs) {
    statuslabel->setText(qtext(cs));
    // The label's name stays "Status" and what it shows is its value, which QLabel does not
    // report itself: a screen reader hears each new text as it comes.
    QAccessibleValueChangeEvent changed(statuslabel, statuslabel->text());
    QAccessible::updateAccessibility(&changed);
    statuslog_.shown(cs, running() != 0);
}

void Form1::setstartcaption(const std::string& caption) {
    startbutton->setText(qtext(caption));
}

void Form1::setruntimer(std::int32_t intervalms) {
    // Interval 0 means stopped; a Qt timer at 0 would fire without pause.
    if (intervalms <= 0) {
        Timer1->stop();
        return;
    }
    // Starting a timer that is already running restarts it with the new interval.
    Timer1->start(intervalms);
}

void Form1::zetgreyonoff(std::int16_t flag) {
    const bool on = flag != 0;
    Frame1->setEnabled(on);
    mnuFile->menuAction()->setEnabled(on);
    Help->menuAction()->setEnabled(on);
    for (QWidget* control :
         std::initializer_list<QWidget*>{xpos, ypos, activecheck, possibilities, tekstveld,
                                         tijdveld, randomcheck, tremblecheck, getbutton})
        control->setEnabled(on);
}

void Form1::displayaction(std::int16_t nb) {
    if (!ActionTable::validslot(nb))
        return;
    // Restored at the end rather than set to 0, because selectionchange calls this with the
    // write-back already muted and still needs it so afterwards.
    const std::int16_t previous = showing_;
    // Without this, a change of activecheck below would write the whole panel back at once, and
    // the previous slot's kind, still in the box, would overwrite acttype[nb] before it is read.
    showing_ = -1;
    xpos->setText(decimal(table_.actx[nb]));
    ypos->setText(decimal(table_.acty[nb]));
    activecheck->setvalue(table_.actactive[nb]);
    possibilities->setEditText(qtext(table_.acttype[nb]));
    tekstveld->setText(qtext(table_.acttext[nb]));
    tijdveld->setText(decimal(table_.actinterval[nb]));
    randomcheck->setvalue(table_.actrandom[nb]);
    tremblecheck->setvalue(table_.acttremble[nb]);
    actionnumber->setText(decimal(nb));
    writetextlayout();
    showing_ = previous;
}

void Form1::bewaaraction(std::int16_t nb) {
    // The controls are also no source for the table during a run, whatever changes in them.
    if (showing_ || running())
        return;
    if (!ActionTable::validslot(nb))
        return;
    table_.actx[nb] = fieldvalue32(stdtext(xpos->text()));
    table_.acty[nb] = fieldvalue32(stdtext(ypos->text()));
    table_.actactive[nb] = activecheck->value();
    table_.acttype[nb] = stdtext(possibilities->currentText());
    table_.acttext[nb] = stdtext(tekstveld->text());
    table_.actinterval[nb] = fieldvalue32(stdtext(tijdveld->text()));
    table_.actrandom[nb] = randomcheck->value();
    table_.acttremble[nb] = tremblecheck->value();
    // Derived from the kind stored above, so it must come after it; any other code that changes
    // acttype has to keep actcode in step.
    table_.actcode[nb] = kindcode(table_.acttype[nb]);
}

void Form1::writetextlayout() {
    const bool write = possibilities->currentText() == writetext;
    // Hiding the field does not clear it: bewaaraction stores its text for every kind, so it is
    // there again when the user returns to writing text.
    tekstveld->setVisible(write);
    Frame4->setTitle(write ? longframe4 : shortframe4);
}

void Form1::possibilitiesclick() {
    writetextlayout();
    bewaaraction(selaction_);
}

void Form1::selectionchange() {
    // Must come first, while selaction_ still names the slot being left; this saves what was typed
    // in the fields without a change signal.
    bewaaraction(selaction_);
    // Set before the slot changes, so that no signal stores the old panel under the new number.
    showing_ = -1;
    actionnumber->setText(decimal(nbactions - VScroll1->value()));
    selaction_ = roundto16(readnumber(stdtext(actionnumber->text())).value);
    displayaction(selaction_);
    showing_ = 0;
}

void Form1::getbuttonclick() {
    // If the desktop refuses, nothing but the status line changes, and the button stays for
    // another try.
    if (!desktop_.capturenextpress(winId())) {
        zetstatus("The mouse is held by another program; press Get again");
        return;
    }
    zetstatus("Click left button to set coordinates");
    getbutton->hide();
    capturing_ = -1;
}

void Form1::capturedpress(MouseButton) {
    // A press that Get did not ask for, or a second one after the first, changes nothing.
    if (capturing_ == 0)
        return;
    Point p;
    // The coordinates are the pointer's position as read now, not something carried by the press.
    desktop_.pointerposition(p);
    xpos->setText(decimal(p.x));
    ypos->setText(decimal(p.y));
    zetstatus("");
    getbutton->show();
    capturing_ = 0;
    desktop_.endcapture();
    // Getting a position also makes the action active. If the box was not yet checked, its signal
    // already stores the panel.
    activecheck->setvalue(checkchecked);
    // Still needed: a box that was already checked sends no signal, and setting xpos and ypos
    // stores nothing by itself.
    bewaaraction(selaction_);
}

void Form1::pointerreadout() {
    Point p;
    desktop_.pointerposition(p);
    curpos->setText(u'(' + decimal(p.x) + QStringLiteral(" , ") + decimal(p.y) + u')');
    desktop_.pumpevents(); // after this read and any other desktop call since the last pump
}

void Form1::ontopclick() {
    // Just one of the two entries is enabled at a time, the one that would change something;
    // formload begins with notontop greyed.
    ontop->setEnabled(false);
    notontop->setEnabled(true);
    desktop_.setstayontop(winId(), true);
}

void Form1::notontopclick() {
    notontop->setEnabled(false);
    ontop->setEnabled(true);
    desktop_.setstayontop(winId(), false);
}

int Form1::msgbox(const std::string& text, int code, const std::string& title) {
    return showmessagebox(this, qtext(text), code, qtext(title));
}

} // namespace vantorello
