// The main window's controls and menus, placed in twips and fitted to their texts.
#include <cstdint>
#include <limits>

#include <QAction>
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
#include "statecheckbox.h"
#include "statustexts.h"
#include "windowkit/fonts.h"
#include "windowkit/textfit.h"
#include "windowkit/twips.h"

namespace vantorello {

namespace {

template <typename W>
W* make(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    placetwips(*widget, left, top, width, height);
    return widget;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top,
                 int width, int height) {
    return make(new QGroupBox(QString::fromLatin1(caption), parent), name, left, top, width,
                height);
}

QLineEdit* textbox(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return make(new QLineEdit(parent), name, left, top, width, height);
}

StateCheckBox* checkbox(QWidget* parent, const char* name, StateCheckBox::Reading reading, int left,
                        int top, int width, int height) {
    return make(new StateCheckBox(reading, parent), name, left, top, width, height);
}

} // namespace

void MainWindow::buildcontrols() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(mssansserif(8.25));
    setCentralWidget(client);
    const QRect area = twipsrect(*client, 0, 0, 4950, 6480);
    client->setFixedSize(area.size());
    // The menu bar sits above the client area; the window takes exactly both.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    cascade(0);
    setWindowTitle(QStringLiteral("Form1"));

    editorframe = frame(client, "Frame1", "Action Edit Frame", 360, 100, 4215, 3735);
    addexplanation(*editorframe, "Action editor");

    positionframe = frame(editorframe, "Frame3", "Action nb.  /  Active  /         Mouse Position",
                          360, 360, 3615, 855);
    addexplanation(*positionframe, "Action number, active state and position");
    actionnumber =
        make(new QLabel(QStringLiteral("999"), positionframe), "actionnumber", 220, 360, 375, 315);
    actionnumber->setFont(mssansserif(9.75, true));
    explain(*actionnumber, "Action number");
    slotscroll =
        make(new FocusScrollBar(Qt::Vertical, positionframe), "VScroll1", 650, 360, 255, 255);
    explain(*slotscroll, "Choose the action");
    // Range and steps before any signal is connected: a new bar is 0..99 at 0, and narrowing
    // it later with a handler attached would report a change in the middle of the set-up.
    slotscroll->setRange(1, 32767);
    slotscroll->setValue(1);
    slotscroll->setSingleStep(1);
    slotscroll->setPageStep(1);
    // A scroll bar takes no focus by default; this one has its place in the tab order.
    slotscroll->setFocusPolicy(Qt::TabFocus);
    activecheck = checkbox(positionframe, "activecheck", StateCheckBox::Reading::abovezero, 1200,
                           360, 255, 315);
    explain(*activecheck, "Active");
    xpos = textbox(positionframe, "xpos", 1800, 360, 495, 315);
    explain(*xpos, "X position");
    ypos = textbox(positionframe, "ypos", 2400, 360, 495, 315);
    explain(*ypos, "Y position");
    getbutton = make(new QPushButton(QStringLiteral("Get"), positionframe), "getbutton", 3050, 360,
                     400, 315);
    addexplanation(*getbutton, "Pick a position: click anywhere on the screen");

    kindframe = frame(editorframe, "Frame4", "What to do ?", 360, 1440, 3615, 855);
    addexplanation(*kindframe, "Action and its text");
    kindbox = make(new KindBox(kindframe), "possibilities", 240, 360, 1695, 315);
    explain(*kindbox, "What to do");
    kindbox->setEditText(QStringLiteral("Nothing"));
    textfield = textbox(kindframe, "tekstveld", 2160, 360, 1335, 315);
    explain(*textfield, "Text to type");

    waitframe = frame(editorframe, "Frame5", "Interval (secs)  /  Random  /  Tremble", 360, 2520,
                      3615, 855);
    addexplanation(*waitframe, "Wait after the action");
    intervalfield = textbox(waitframe, "tijdveld", 240, 360, 735, 315);
    explain(*intervalfield, "Interval in seconds");
    randomcheck =
        checkbox(waitframe, "randomcheck", StateCheckBox::Reading::nonzero, 1550, 360, 255, 315);
    explain(*randomcheck, "Random wait between 1 and the interval");
    tremblecheck =
        checkbox(waitframe, "tremblecheck", StateCheckBox::Reading::nonzero, 2400, 360, 255, 315);
    explain(*tremblecheck, "Tremble the pointer while waiting");

    for (QLineEdit* field : {xpos, ypos, textfield})
        keepfirstline(*field);
    keepfirstline(*kindbox->lineEdit());
    // As much as a file carries, so that a loaded text is never cut.
    textfield->setMaxLength(static_cast<int>(textlimit));
    kindbox->lineEdit()->setMaxLength(static_cast<int>(textlimit));

    statusframe =
        frame(client, "Frame2", "Current Mouse Position /           Status", 360, 4000, 4215, 1050);
    addexplanation(*statusframe, "Pointer position and status");
    pointerlabel = make(new QLabel(statusframe), "curpos", 240, 360, 1000, 315);
    explain(*pointerlabel, pointername);
    statuslabel = make(new QLabel(statusframe), "statuslabel", 1560, 360, 2415, 495);
    describe(*statuslabel, "Status");
    statuslabel->setFont(mssansserif(8.25, true));
    statuslabel->setWordWrap(true);
    statuslabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pointerlabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    actionnumber->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    startbutton = make(new QPushButton(QStringLiteral("start/stop"), client), "startbutton", 360,
                       5280, 4215, 975);
    startbutton->setFont(mssansserif(12, true));
    // Named by its caption as it changes; whether F6 is offered is known once it is shown.
    addexplanation(*startbutton, "Start or stop the run");

    runtimer = new QTimer(this);
    runtimer->setObjectName(QStringLiteral("Timer1"));
    // The run ticks once a second on a steady schedule.
    runtimer->setTimerType(Qt::PreciseTimer);
    pointertimer = new QTimer(this);
    pointertimer->setObjectName(QStringLiteral("Timer2"));

    QWidget::setTabOrder(startbutton, activecheck);
    QWidget::setTabOrder(activecheck, xpos);
    QWidget::setTabOrder(xpos, ypos);
    QWidget::setTabOrder(ypos, kindbox);
    QWidget::setTabOrder(kindbox, textfield);
    QWidget::setTabOrder(textfield, intervalfield);
    QWidget::setTabOrder(intervalfield, tremblecheck);
    QWidget::setTabOrder(tremblecheck, randomcheck);
    QWidget::setTabOrder(randomcheck, getbutton);
    QWidget::setTabOrder(getbutton, slotscroll);
    startbutton->setFocus();
}

void MainWindow::fitcontrols() {
    // The run's messages at their widest: each kind at the highest slot a run shows (the
    // last slot is never active), and the longest wait.
    QStringList status;
    for (const auto name : kindnames)
        status << QString::fromStdString(doingtext(nbactions - 1, name));
    status << QString::fromStdString(waitingtext(std::numeric_limits<std::int16_t>::max()))
           << QString::fromLatin1(startedtext) << QString::fromLatin1(stoppedtext)
           << QString::fromLatin1(capturehint) << QString::fromLatin1(capturebusy);
    mustshow(*statuslabel, status);
    mustshow(*startbutton, {QString::fromLatin1(startcaption), QString::fromLatin1(stopcaption)});
    // Four-digit positions, negative ones on a screen left of or above the first; digits are
    // all as wide as each other in these faces, eights are the widest where they are not. The
    // star marks a remembered position, where the desktop does not tell where the pointer is.
    mustshow(*pointerlabel, {QStringLiteral("(-1920 , -1080)"), QStringLiteral("(-8888 , -8888)"),
                             QStringLiteral("(-8888 , -8888)*")});
    for (QLineEdit* field : {xpos, ypos})
        mustshow(*field, {QStringLiteral("-1920"), QStringLiteral("-8888")});
    mustshow(*intervalfield, {QStringLiteral("32767")});
    mustshow(*actionnumber, {QStringLiteral("10")});
    mustshow(*getbutton, {QStringLiteral("Get")});
    mustshow(*kindframe, {writeframetitle, plainframetitle});
    fittexts(*this);
}

void MainWindow::cascade(int index) {
    // A later copy opens a title bar's height further right and down, as window managers
    // cascade; where that would leave the screen, the cascade starts again at the top.
    const QPoint first = twipsrect(*this, 2760, 3795, 0, 0).topLeft();
    const int step = twipsrect(*this, 0, 0, 360, 360).width();
    const QSize size = sizeHint();
    if (const QScreen* where = screen(); where && step > 0) {
        const QRect free = where->availableGeometry();
        const int room = std::min(free.right() - (first.x() + size.width()),
                                  free.bottom() - (first.y() + size.height())) /
                         step;
        index %= std::max(room, 0) + 1;
    }
    move(first + QPoint(index * step, index * step));
}

void MainWindow::buildmenus() {
    QMenuBar* bar = menuBar();
    filemenu = bar->addMenu(QStringLiteral("&File"));
    filemenu->setObjectName(QStringLiteral("mnuFile"));
    const char* items[] = {"&Load", "&Save", "-", "E&xit"};
    for (int index = 1; index <= 4; ++index) {
        QAction* item = items[index - 1] == std::string_view("-")
                            ? filemenu->addSeparator()
                            : filemenu->addAction(QString::fromLatin1(items[index - 1]));
        item->setObjectName(QStringLiteral("mnuFileItem"));
        item->setProperty("index", index);
        connect(item, &QAction::triggered, this, [this, index] { filemenuclick(index); });
    }

    optionsmenu = bar->addMenu(QStringLiteral("&Options"));
    optionsmenu->setObjectName(QStringLiteral("OptionMenu"));
    ontopitem = optionsmenu->addAction(QStringLiteral("&Always on top"));
    ontopitem->setObjectName(QStringLiteral("ontop"));
    notontopitem = optionsmenu->addAction(QStringLiteral("&Not always on top"));
    notontopitem->setObjectName(QStringLiteral("notontop"));

    helpmenu = bar->addMenu(QStringLiteral("&Help"));
    helpmenu->setObjectName(QStringLiteral("Help"));
    helpitem = helpmenu->addAction(QStringLiteral("&Help"));
    helpitem->setObjectName(QStringLiteral("Help2"));
    aboutitem = helpmenu->addAction(QStringLiteral("&About"));
    aboutitem->setObjectName(QStringLiteral("About"));
}

} // namespace vantorello
