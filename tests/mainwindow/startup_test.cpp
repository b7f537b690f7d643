// The window as it opens: its state after the start-up, the layout, fonts, tab order,
// menus and the command-line switch.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "layouttable.h"
#include "mainwindow/commandline.h"
#include "windowfixture.h"
#include "windowkit/twips.h"

using namespace vantorello;
using namespace vantorello::testsupport;

namespace {

using Startup = WindowTest;

TEST_F(Startup, WindowReadsAsItShouldRightAfterStart) {
    EXPECT_EQ(mainwindow->windowTitle(), "Vantorello");
    EXPECT_EQ(find<QLabel>("actionnumber")->text(), "1");
    EXPECT_EQ(find<QPushButton>("startbutton")->text(), "Start Automatic Movement");
    EXPECT_EQ(find<QLabel>("statuslabel")->text(), "");
    EXPECT_FALSE(find<QAction>("notontop")->isEnabled());
    EXPECT_TRUE(find<QAction>("ontop")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("tekstveld")->isVisible());
    EXPECT_EQ(find<QGroupBox>("Frame4")->title(), "What to do ? ");
    EXPECT_EQ(mainwindow->focusWidget(), find<QPushButton>("startbutton"));

    EXPECT_EQ(mainwindow->selectedslot(), 1);
    EXPECT_FALSE(mainwindow->capturing());
    EXPECT_FALSE(mainwindow->filling());
    EXPECT_FALSE(mainwindow->running());
    EXPECT_FALSE(mainwindow->autostart());
    EXPECT_EQ(seeds, 1);

    auto* bar = find<QScrollBar>("VScroll1");
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 9);
    EXPECT_EQ(bar->value(), 9);

    auto* kinds = find<QComboBox>("possibilities");
    ASSERT_EQ(kinds->count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kinds->itemText(i).toStdString(), kindnames[static_cast<std::size_t>(i)]);
    EXPECT_EQ(kinds->currentText(), "Left Click");
    EXPECT_EQ(find<QLineEdit>("tijdveld")->text(), "10");
    EXPECT_EQ(find<QLineEdit>("xpos")->text(), "0");
    EXPECT_EQ(find<QLineEdit>("ypos")->text(), "0");

    auto* readout = find<QTimer>("Timer2");
    EXPECT_TRUE(readout->isActive());
    EXPECT_EQ(readout->interval(), 100);
    EXPECT_FALSE(find<QTimer>("Timer1")->isActive());
}

TEST_F(Startup, SlotsZeroToNineHoldLeftClickAndTheLastSlotNothing) {
    ActionTable expected;
    expected.resettodefaults();
    EXPECT_EQ(table, expected); // storing slot 0 from the panel changed nothing
    for (int slot = 0; slot < nbactions; ++slot)
        EXPECT_EQ(table[slot].kind(), kindleftclick) << slot;
    EXPECT_EQ(table[10].kindname(), "");
    EXPECT_EQ(table[10].kind(), kindnone);
}

TEST_F(Startup, PointerReadoutShowsThePointerInPlainDecimal) {
    desktop.pointer = {512, 384};
    auto* curpos = find<QLabel>("curpos");
    EXPECT_TRUE(waitfor([&] { return curpos->text() == "(512 , 384)"; }));
    desktop.pointer = {-5, 7};
    EXPECT_TRUE(waitfor([&] { return curpos->text() == "(-5 , 7)"; }));
}

TEST_F(Startup, EveryControlSitsAtItsTwipsConvertedWithTheLogicalDpi) {
    const double dx = mainwindow->logicalDpiX(), dy = mainwindow->logicalDpiY();
    for (const Place& p : designlayout) {
        auto* w = find<QWidget>(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), p.parent) << p.name;
        const QRect expected(twipstopixels(p.left, dx), twipstopixels(p.top, dy),
                             twipstopixels(p.width, dx), twipstopixels(p.height, dy));
        EXPECT_EQ(w->geometry(), expected) << p.name;
    }
    auto* client = find<QWidget>("client");
    EXPECT_EQ(client->size(), QSize(twipstopixels(4950, dx), twipstopixels(6480, dy)));
    // The client area lies below the menu bar and the start button lies inside it.
    EXPECT_GE(client->geometry().top(), mainwindow->menuBar()->geometry().bottom());
    EXPECT_TRUE(client->rect().contains(find<QWidget>("startbutton")->geometry()));
    EXPECT_TRUE(mainwindow->rect().contains(client->geometry()));
    if (dx == 96 && dy == 96) {
        EXPECT_EQ(client->size(), QSize(330, 432));
        EXPECT_EQ(find<QWidget>("startbutton")->geometry(), QRect(24, 352, 281, 65));
        EXPECT_EQ(find<QWidget>("VScroll1")->geometry(), QRect(43, 24, 17, 17));
    }
}

TEST_F(Startup, FontsHaveTheirSizesAndASansSerifFace) {
    // The fields and the readout hold four-digit negative positions, which take a smaller
    // font than the rest even in the declared face.
    const struct {
        const char* name;
        double size;
        bool bold;
        bool stepsdown;
    } fonts[] = {{"actionnumber", 9.75, true, false}, {"statuslabel", 8.25, true, false},
                 {"startbutton", 12, true, false},    {"xpos", 8.25, false, true},
                 {"curpos", 8.25, false, true},       {"Frame3", 8.25, false, false}};
    for (const auto& f : fonts) {
        const QFont font = find<QWidget>(f.name)->font();
        if (f.stepsdown) {
            EXPECT_LT(font.pointSizeF(), f.size) << f.name;
            EXPECT_GE(font.pointSizeF(), 7) << f.name;
        } else {
            EXPECT_DOUBLE_EQ(font.pointSizeF(), f.size) << f.name;
        }
        EXPECT_EQ(font.bold(), f.bold) << f.name;
        ASSERT_FALSE(font.families().isEmpty());
        EXPECT_EQ(font.families().front(), "Liberation Sans");
        // Whatever face stands in, it is a sans-serif one that exists here.
        const QString face = QFontInfo(font).family();
        EXPECT_FALSE(face.contains("Serif") && !face.contains("Sans")) << face.toStdString();
    }
}

// Nothing the window shows is cut off: captions fit their frames and buttons, and every
// status the program writes fits the two lines of the status label.
TEST_F(Startup, TextsFitTheirControls) {
    for (const char* name : {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5"}) {
        auto* box = find<QGroupBox>(name);
        EXPECT_LT(box->fontMetrics().horizontalAdvance(box->title()), box->width() - 16) << name;
    }
    auto* kindframe = find<QGroupBox>("Frame4");
    EXPECT_LT(kindframe->fontMetrics().horizontalAdvance(
                  "What to do ?                    /         Text"),
              kindframe->width() - 16);
    auto* start = find<QPushButton>("startbutton");
    for (const char* caption : {"Start Automatic Movement", "Stop Automatic Movement"})
        EXPECT_LT(start->fontMetrics().horizontalAdvance(caption), start->width() - 12);
    auto* get = find<QPushButton>("getbutton");
    EXPECT_LE(get->fontMetrics().horizontalAdvance("Get"), get->width() - 4);
    auto* number = find<QLabel>("actionnumber");
    EXPECT_LE(number->fontMetrics().horizontalAdvance("10"), number->width());
    auto* curpos = find<QLabel>("curpos");
    EXPECT_LE(curpos->fontMetrics().horizontalAdvance("(1919 , 1079)"), curpos->width());

    auto* status = find<QLabel>("statuslabel");
    for (const char* text :
         {"Doing action :  9 : Middle Double Click", "Doing action :  10 : Right Double Click",
          "Waiting for  32767 seconds", "Click left button to set coordinates",
          "Automation started", "Automation stopped",
          "The mouse is held by another program; press Get again",
          "Automation started; Get was cancelled", "F6 belongs to another program"}) {
        const QRect needed = status->fontMetrics().boundingRect(
            QRect(0, 0, status->width(), 1000), Qt::TextWordWrap, QString::fromLatin1(text));
        EXPECT_LE(needed.height(), status->height()) << text;
        EXPECT_LE(needed.width(), status->width()) << text;
    }
}

TEST_F(Startup, TabOrderRunsFromTheStartButtonToTheScrollBar) {
    const std::vector<std::string> expected = {
        "startbutton", "activecheck",  "xpos",        "ypos",      "possibilities", "tekstveld",
        "tijdveld",    "tremblecheck", "randomcheck", "getbutton", "VScroll1"};
    std::vector<std::string> order;
    QWidget* start = find<QWidget>("startbutton");
    QWidget* w = start;
    do {
        const std::string name = w->objectName().toStdString();
        if (std::find(expected.begin(), expected.end(), name) != expected.end() &&
            (w->focusPolicy() & Qt::TabFocus))
            order.push_back(name);
        w = w->nextInFocusChain();
    } while (w != start);
    EXPECT_EQ(order, expected);
}

TEST_F(Startup, MenusHoldTheirItemsInOrder) {
    const auto menus = mainwindow->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Options");
    EXPECT_EQ(menus[2]->text(), "&Help");
    EXPECT_EQ(menus[0]->menu()->objectName(), "mnuFile");
    EXPECT_EQ(menus[1]->menu()->objectName(), "OptionMenu");
    EXPECT_EQ(menus[2]->menu()->objectName(), "Help");

    const auto file = menus[0]->menu()->actions();
    ASSERT_EQ(file.size(), 4);
    EXPECT_EQ(file[0]->text(), "&Load");
    EXPECT_EQ(file[1]->text(), "&Save");
    EXPECT_TRUE(file[2]->isSeparator());
    EXPECT_EQ(file[3]->text(), "E&xit");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(file[i]->objectName(), "mnuFileItem");
        EXPECT_EQ(file[i]->property("index").toInt(), i + 1);
    }
    const auto options = menus[1]->menu()->actions();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0]->text(), "&Always on top");
    EXPECT_EQ(options[1]->text(), "&Not always on top");
    const auto help = menus[2]->menu()->actions();
    ASSERT_EQ(help.size(), 2);
    EXPECT_EQ(help[0]->objectName(), "Help2");
    EXPECT_EQ(help[0]->text(), "&Help");
    EXPECT_EQ(help[1]->objectName(), "About");
    EXPECT_EQ(help[1]->text(), "&About");
}

TEST_F(Startup, OnlyTheExactSwitchSetsAutostart) {
    const struct {
        const char* text;
        bool autostart;
    } cases[] = {{"\\a", true},   {"\\A", true}, {"/a", false},   {"\\a ", false},
                 {"\\ab", false}, {"", false},   {" \\a", false}, {"a", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(autostartswitch(QString::fromLatin1(c.text)), c.autostart) << c.text;
        open(QString::fromLatin1(c.text));
        EXPECT_EQ(mainwindow->autostart(), c.autostart) << c.text;
        if (mainwindow->running())
            mainwindow->dostop();
    }
}

TEST_F(Startup, TheSwitchStartsARunOnceTheWindowIsShown) {
    mainwindow.reset();
    mainwindow = std::make_unique<MainWindow>(
        table, engine, desktop, [] {}, QStringLiteral("\\a"));
    EXPECT_FALSE(mainwindow->running()); // nothing runs before the window is up
    mainwindow->show();
    EXPECT_TRUE(waitfor([&] { return mainwindow->running(); }));
    EXPECT_EQ(find<QPushButton>("startbutton")->text(), "Stop Automatic Movement");
    EXPECT_EQ(find<QLabel>("statuslabel")->text(), "Automation started");
    EXPECT_TRUE(find<QTimer>("Timer1")->isActive());
    mainwindow->dostop();
    EXPECT_FALSE(find<QTimer>("Timer1")->isActive());
}

} // namespace
