// The controls of Form1 with their design values, placed in twips.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "accessible/describe.h"
#include "firstline.h"
#include "windowkit/fonts.h"
#include "form1.h"
#include "statecheckbox.h"
#include "windowkit/twips.h"

namespace vantorello {

namespace {

// The caller creates the widget with its parent, which then owns it. Returning the pointer with
// its own type lets creation, placing and assignment to a typed member fit in one statement.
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

// Fills the control and timer pointers, which are null until then, so it has to run before any
// code that uses them. A child's position counts from its parent: xpos is at 1800 in Frame3,
// Frame3 at 360 in Frame1 and Frame1 at 360 in client, so xpos starts 2520 twips from the client's
// left edge.
void Form1::buildcontrols() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // Children made later inherit this font; actionnumber, statuslabel and startbutton set their
    // own.
    client->setFont(mssansserif(8.25));
    setCentralWidget(client);
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and this area comes to
    // 330 by 432 pixels.
    const QRect area = twipsrect(*client, 0, 0, 4950, 6480);
    client->setFixedSize(area.size());
    // The menu bar sits above the client area; the window takes exactly both.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    const QRect place = twipsrect(*this, 2760, 3795, 0, 0);
    move(place.topLeft());
    setWindowTitle(QStringLiteral("Form1"));

    // The three inner frames, each 855 high, start at 360, 1440 and 2520, which leaves 225 between
    // them. As children of Frame1 they are disabled or hidden along with it.
    Frame1 = frame(client, "Frame1", "Action Edit Frame", 360, 100, 4215, 3735);
    describe(*Frame1, "Action editor");

    Frame3 = frame(Frame1, "Frame3", "Action nb.  /  Active  /         Mouse Position", 360, 360,
                   3615, 855);
    describe(*Frame3, "Action number, active state and position");
    actionnumber =
        make(new QLabel(QStringLiteral("999"), Frame3), "actionnumber", 220, 360, 375, 315);
    actionnumber->setFont(mssansserif(9.75, true));
    explain(*actionnumber, "Action number");
    VScroll1 = make(new QScrollBar(Qt::Vertical, Frame3), "VScroll1", 650, 360, 255, 255);
    explain(*VScroll1, "Choose the action");
    // Design values before any signal is connected: a new bar is 0..99 at 0, and narrowing
    // it later with a handler attached would report a change in the middle of the set-up.
    VScroll1->setRange(1, 32767);
    // setRange has already pulled the new bar's value from 0 up to its minimum of 1, so this
    // changes nothing and just states the design value.
    VScroll1->setValue(1);
    VScroll1->setSingleStep(1);
    // Qt's default page step is 10; with 1, a click in the trough moves the bar as little as its
    // arrows do.
    VScroll1->setPageStep(1);
    // A scroll bar takes no focus by default; this one has its place in the tab order.
    VScroll1->setFocusPolicy(Qt::TabFocus);
    activecheck =
        checkbox(Frame3, "activecheck", StateCheckBox::Reading::abovezero, 1200, 360, 255, 315);
    explain(*activecheck, "Active");
    xpos = textbox(Frame3, "xpos", 1800, 360, 495, 315);
    explain(*xpos, "X position");
    ypos = textbox(Frame3, "ypos", 2400, 360, 495, 315);
    explain(*ypos, "Y position");
    getbutton =
        make(new QPushButton(QStringLiteral("Get"), Frame3), "getbutton", 3050, 360, 400, 315);
    explain(*getbutton, "Pick a position: click anywhere on the screen");

    Frame4 = frame(Frame1, "Frame4", "What to do ?", 360, 1440, 3615, 855);
    describe(*Frame4, "Action and its text");
    possibilities = make(new QComboBox(Frame4), "possibilities", 240, 360, 1695, 315);
    explain(*possibilities, "What to do");
    // This comes first because it creates the line edit that the calls below and keepfirstline
    // need; without it lineEdit() returns null.
    possibilities->setEditable(true);
    // Only a pick from the list counts: typed text is never added to the list nor completed.
    possibilities->setInsertPolicy(QComboBox::NoInsert);
    possibilities->setCompleter(nullptr);
    possibilities->setEditText(QStringLiteral("Nothing"));
    tekstveld = textbox(Frame4, "tekstveld", 2160, 360, 1335, 315);
    explain(*tekstveld, "Text to type");

    Frame5 =
        frame(Frame1, "Frame5", "Interval (secs)  /  Random  /  Tremble", 360, 2520, 3615, 855);
    describe(*Frame5, "Wait after the action");
    tijdveld = textbox(Frame5, "tijdveld", 240, 360, 735, 315);
    explain(*tijdveld, "Interval in seconds");
    randomcheck =
        checkbox(Frame5, "randomcheck", StateCheckBox::Reading::nonzero, 1550, 360, 255, 315);
    explain(*randomcheck, "Random wait between 1 and the interval");
    tremblecheck =
        checkbox(Frame5, "tremblecheck", StateCheckBox::Reading::nonzero, 2400, 360, 255, 315);
    explain(*tremblecheck, "Tremble the pointer while waiting");

    for (QLineEdit* field : {xpos, ypos, tekstveld})
        keepfirstline(*field);
    keepfirstline(*possibilities->lineEdit());

    Frame2 =
        frame(client, "Frame2", "Current Mouse Position /           Status", 360, 4000, 4215, 1050);
    describe(*Frame2, "Pointer position and status");
    curpos = make(new QLabel(Frame2), "curpos", 240, 360, 1000, 315);
    explain(*curpos, "Pointer position");
    statuslabel = make(new QLabel(Frame2), "statuslabel", 1560, 360, 2415, 495);
    describe(*statuslabel, "Status");
    statuslabel->setFont(mssansserif(8.25, true));
    statuslabel->setWordWrap(true);
    // QLabel centres its text vertically by default; aligned to the top, the first line stays put
    // whether the status takes one line or two.
    statuslabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    curpos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    actionnumber->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Its parent is client rather than Frame1, so it stays usable when Frame1 is disabled.
    startbutton = make(new QPushButton(QStringLiteral("start/stop"), client), "startbutton", 360,
                       5280, 4215, 975);
    startbutton->setFont(mssansserif(12, true));
    describe(*startbutton, "Start or stop the run");
    startbutton->setToolTip(QStringLiteral("F6 starts and stops from any window"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The run ticks once a second on a steady schedule.
    Timer1->setTimerType(Qt::PreciseTimer);
    // Neither timer is started here. This one keeps Qt's default coarse type, which may be off by
    // about five percent.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    // Each call places its second widget right after its first, so the calls form a chain and must
    // stay in this order. The result differs from the order of creation: tremblecheck comes before
    // randomcheck, and getbutton follows the fields instead of ypos.
    QWidget::setTabOrder(startbutton, activecheck);
    QWidget::setTabOrder(activecheck, xpos);
    QWidget::setTabOrder(xpos, ypos);
    QWidget::setTabOrder(ypos, possibilities);
    QWidget::setTabOrder(possibilities, tekstveld);
    QWidget::setTabOrder(tekstveld, tijdveld);
    QWidget::setTabOrder(tijdveld, tremblecheck);
    QWidget::setTabOrder(tremblecheck, randomcheck);
    QWidget::setTabOrder(randomcheck, getbutton);
    QWidget::setTabOrder(getbutton, VScroll1);
    startbutton->setFocus();
}

void Form1::buildmenus() {
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    const char* items[] = {"&Load", "&Save", "-", "E&xit"};
    // Indexes start at 1 and the separator uses one too: Load is 1, Save 2, the separator 3 and
    // Exit 4. Reordering the items changes what mnuFileItemclick receives.
    for (int index = 1; index <= 4; ++index) {
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        QAction* item = items[index - 1] == std::string_view("-")
                            ? mnuFile->addSeparator()
                            : mnuFile->addAction(QString::fromLatin1(items[index - 1]));
        item->setObjectName(QStringLiteral("mnuFileItem"));
        item->setProperty("index", index);
        // index is captured by value because the loop variable is gone when the item is triggered.
        connect(item, &QAction::triggered, this, [this, index] { mnuFileItemclick(index); });
    }

    OptionMenu = bar->addMenu(QStringLiteral("&Options"));
    OptionMenu->setObjectName(QStringLiteral("OptionMenu"));
    // These two are separate plain items, not one checkable item, and both start enabled; like the
    // Help items they are not connected here.
    ontop = OptionMenu->addAction(QStringLiteral("&Always on top"));
    ontop->setObjectName(QStringLiteral("ontop"));
    notontop = OptionMenu->addAction(QStringLiteral("&Not always on top"));
    notontop->setObjectName(QStringLiteral("notontop"));

    Help = bar->addMenu(QStringLiteral("&Help"));
    Help->setObjectName(QStringLiteral("Help"));
    Help2 = Help->addAction(QStringLiteral("&Help"));
    Help2->setObjectName(QStringLiteral("Help2"));
    About = Help->addAction(QStringLiteral("&About"));
    About->setObjectName(QStringLiteral("About"));
}

} // namespace vantorello
