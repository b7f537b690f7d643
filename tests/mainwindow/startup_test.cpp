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
using namespace vantorello::testSupport;

namespace {

using Startup = WindowTest;

TEST_F(Startup, WindowReadsAsItShouldRightAfterStart) {
    EXPECT_EQ(mainWindow->windowTitle(), "Vantorello");
    EXPECT_EQ(find<QLabel>("actionNumber")->text(), "1");
    EXPECT_EQ(find<QPushButton>("startButton")->text(), "Start Automatic Movement");
    // The copy that holds F6 says so: with several copies running, the user knows which.
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "F6 starts and stops this window's run");
    EXPECT_FALSE(find<QAction>("notOnTopItem")->isEnabled());
    EXPECT_TRUE(find<QAction>("onTopItem")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("textField")->isVisible());
    EXPECT_EQ(find<QGroupBox>("kindFrame")->title(), "What to do ? ");
    EXPECT_EQ(mainWindow->focusWidget(), find<QPushButton>("startButton"));

    EXPECT_EQ(inspect(*mainWindow).selectedSlot(), 1);
    EXPECT_FALSE(inspect(*mainWindow).capturing());
    EXPECT_FALSE(inspect(*mainWindow).filling());
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_FALSE(inspect(*mainWindow).autostart());
    // open() hands the window a callback that adds one to seeds; one window has been opened so
    // far, so one call is expected.
    EXPECT_EQ(seeds, 1);

    auto* bar = find<QScrollBar>("slotScroll");
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 9);
    // The bar stands at its maximum while slot 1 is selected, so its value is not the slot number.
    EXPECT_EQ(bar->value(), 9);

    auto* kinds = find<QComboBox>("kindBox");
    ASSERT_EQ(kinds->count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kinds->itemText(i).toStdString(), kindNames[static_cast<std::size_t>(i)]);
    EXPECT_EQ(kinds->currentText(), "Left Click");
    EXPECT_EQ(find<QLineEdit>("intervalField")->text(), "10");
    EXPECT_EQ(find<QLineEdit>("xField")->text(), "0");
    EXPECT_EQ(find<QLineEdit>("yField")->text(), "0");

    auto* readout = find<QTimer>("pointerTimer");
    EXPECT_TRUE(readout->isActive());
    EXPECT_EQ(readout->interval(), 100);
    EXPECT_FALSE(find<QTimer>("runTimer")->isActive());
}

TEST_F(Startup, SlotsZeroToNineHoldLeftClickAndTheLastSlotNothing) {
    // A second table brought to its defaults is the reference, so a start-up that writes a changed
    // value into a slot shows as a difference.
    ActionTable expected;
    expected.resetToDefaults();
    EXPECT_EQ(table, expected); // storing slot 0 from the panel changed nothing
    for (int slot = 0; slot < nbActions; ++slot)
        EXPECT_EQ(table[slot].kind(), KindLeftClick) << slot;
    EXPECT_EQ(table[10].kindName(), "");
    EXPECT_EQ(table[10].kind(), KindNone);
}

TEST_F(Startup, PointerReadoutShowsThePointerInPlainDecimal) {
    // The label changes when the window next reads the pointer, so the test processes events until
    // the text matches, for up to waitFor's three seconds.
    desktop.pointer = {512, 384};
    auto* curPos = find<QLabel>("pointerLabel");
    EXPECT_TRUE(waitFor([&] { return curPos->text() == "(512 , 384)"; }));
    desktop.pointer = {-5, 7};
    EXPECT_TRUE(waitFor([&] { return curPos->text() == "(-5 , 7)"; }));
}

// A twip is 1/1440 inch, so pixels are twips * dpi / 1440: at 96 dpi 15 twips make a pixel, and
// the client's 4950 by 6720 twips become 330 by 448. The dpi is taken per axis because the two can
// differ.
TEST_F(Startup, EveryControlSitsAtItsTwipsConvertedWithTheLogicalDpi) {
    const double dx = mainWindow->logicalDpiX(), dy = mainWindow->logicalDpiY();
    for (const Place& p : designLayout) {
        auto* w = find<QWidget>(p.name);
        ASSERT_NE(w, nullptr);
        // geometry() counts from the parent's corner, so the right numbers in the wrong frame
        // would still be the wrong place.
        EXPECT_EQ(w->parentWidget()->objectName(), p.parent) << p.name;
        const QRect expected(twipsToPixels(p.left, dx), twipsToPixels(p.top, dy),
                             twipsToPixels(p.width, dx), twipsToPixels(p.height, dy));
        EXPECT_EQ(w->geometry(), expected) << p.name;
    }
    auto* client = find<QWidget>("client");
    EXPECT_EQ(client->size(), QSize(twipsToPixels(4950, dx), twipsToPixels(6720, dy)));
    // The client area lies below the menu bar and the start button lies inside it.
    EXPECT_GE(client->geometry().top(), mainWindow->menuBar()->geometry().bottom());
    // rect() starts at 0,0 in the widget's own coordinates, the system its children's geometry()
    // uses. At 96 dpi the button ends at 24 + 281 = 305 of 330 across and at 368 + 65 = 433 of 448
    // down.
    EXPECT_TRUE(client->rect().contains(find<QWidget>("startButton")->geometry()));
    EXPECT_TRUE(mainWindow->rect().contains(client->geometry()));
    // The fixed numbers also check twipsToPixels itself, since the expected values above come from
    // that same function.
    if (dx == 96 && dy == 96) {
        EXPECT_EQ(client->size(), QSize(330, 448));
        EXPECT_EQ(find<QWidget>("startButton")->geometry(), QRect(24, 368, 281, 65));
        EXPECT_EQ(find<QWidget>("slotScroll")->geometry(), QRect(43, 24, 17, 17));
    }
}

TEST_F(Startup, FontsHaveTheirSizesAndASansSerifFace) {
    // The fields and the readout hold four-digit negative positions, and the status line
    // the Get prompt, which take a smaller font than the rest even in the declared face.
    const struct {
        const char* name;
        double size;
        bool bold;
        // True where the font must come out smaller than size but not below 7 points: for xField 8
        // or 7.5 passes, 8.25 and 6.5 fail.
        bool stepsDown;
    } fonts[] = {{"actionNumber", 9.75, true, false}, {"statusLabel", 8.25, true, true},
                 {"startButton", 12, true, false},    {"xField", 8.25, false, true},
                 {"pointerLabel", 8.25, false, true}, {"positionFrame", 8.25, false, false}};
    for (const auto& f : fonts) {
        const QFont font = find<QWidget>(f.name)->font();
        if (f.stepsDown) {
            EXPECT_LT(font.pointSizeF(), f.size) << f.name;
            EXPECT_GE(font.pointSizeF(), 7) << f.name;
        } else {
            EXPECT_DOUBLE_EQ(font.pointSizeF(), f.size) << f.name;
        }
        EXPECT_EQ(font.bold(), f.bold) << f.name;
        ASSERT_FALSE(font.families().isEmpty());
        // families() gives what was asked for; QFontInfo below gives the face the system matched,
        // which differs where Liberation Sans is not installed.
        EXPECT_EQ(font.families().front(), "Liberation Sans");
        // Whatever face stands in, it is a sans-serif one that exists here.
        const QString face = QFontInfo(font).family();
        // Told by the name alone: Liberation Serif fails, while a name with both words, such as
        // Sans Serif, passes.
        EXPECT_FALSE(face.contains("Serif") && !face.contains("Sans")) << face.toStdString();
    }
}

// Nothing the window shows is cut off: captions fit their frames and buttons, and every
// status the program writes fits the two lines of the status label.
TEST_F(Startup, TextsFitTheirControls) {
    for (const char* name :
         {"editorFrame", "statusFrame", "positionFrame", "kindFrame", "waitFrame"}) {
        auto* box = find<QGroupBox>(name);
        EXPECT_LT(box->fontMetrics().horizontalAdvance(box->title()), box->width() - 16) << name;
    }
    auto* kindFrame = find<QGroupBox>("kindFrame");
    EXPECT_LT(kindFrame->fontMetrics().horizontalAdvance(
                  "What to do ?                    /         Text"),
              kindFrame->width() - 16);
    auto* start = find<QPushButton>("startButton");
    // The button carries the second caption only during a run, so both are measured here without
    // starting one.
    for (const char* caption : {"Start Automatic Movement", "Stop Automatic Movement"})
        EXPECT_LT(start->fontMetrics().horizontalAdvance(caption), start->width() - 12);
    auto* get = find<QPushButton>("getButton");
    EXPECT_LE(get->fontMetrics().horizontalAdvance("Get"), get->width() - 4);
    auto* number = find<QLabel>("actionNumber");
    EXPECT_LE(number->fontMetrics().horizontalAdvance("10"), number->width());
    auto* curPos = find<QLabel>("pointerLabel");
    EXPECT_LE(curPos->fontMetrics().horizontalAdvance("(1919 , 1079)"), curPos->width());

    auto* status = find<QLabel>("statusLabel");
    for (const char* text :
         {"Doing action :  9 : Middle Double Click", "Doing action :  10 : Right Double Click",
          "Waiting for  32767 seconds",
          "Click anywhere with any button to set the position (Esc cancels)", "Get cancelled",
          "No action is active: tick Active on an action first",
          "Action 9: \"Left Clik\" is not an action kind: it does nothing",
          "Position set to (-8888 , -8888)", "Automation started", "Automation stopped",
          "The mouse is held by another program; press Get again",
          "Automation started; Get was cancelled", "F6 belongs to another program"}) {
        // Wraps the text at the label's width in a rectangle 1000 pixels high, so the height that
        // comes back is what the text needs, not what the label offers.
        const QRect needed = status->fontMetrics().boundingRect(
            QRect(0, 0, status->width(), 1000), Qt::TextWordWrap, QString::fromLatin1(text));
        EXPECT_LE(needed.height(), status->height()) << text;
        // Wrapping breaks between words only, so a single word wider than the label shows up in
        // the width and not in the height.
        EXPECT_LE(needed.width(), status->width()) << text;
    }
}

TEST_F(Startup, TabOrderRunsFromTheStartButtonToTheScrollBar) {
    const std::vector<std::string> expected = {"startButton", "activeCheck",    "xField",
                                               "yField",      "atPointerCheck", "kindBox",
                                               "textField",   "intervalField",  "trembleCheck",
                                               "randomCheck", "getButton",      "slotScroll"};
    std::vector<std::string> order;
    QWidget* start = find<QWidget>("startButton");
    QWidget* w = start;
    // The focus chain is a ring, so the walk meets the start button first and ends on coming back
    // to it.
    do {
        const std::string name = w->objectName().toStdString();
        // The chain also passes through frames and other widgets, which the name filter leaves
        // out. Hidden widgets stay in it, so textField counts although it is invisible at start; a
        // control that no longer takes Tab drops out and fails the comparison.
        if (std::find(expected.begin(), expected.end(), name) != expected.end() &&
            (w->focusPolicy() & Qt::TabFocus))
            order.push_back(name);
        w = w->nextInFocusChain();
    } while (w != start);
    EXPECT_EQ(order, expected);
}

TEST_F(Startup, MenusHoldTheirItemsInOrder) {
    const auto menus = mainWindow->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Options");
    EXPECT_EQ(menus[2]->text(), "&Help");
    EXPECT_EQ(menus[0]->menu()->objectName(), "fileMenu");
    EXPECT_EQ(menus[1]->menu()->objectName(), "optionsMenu");
    EXPECT_EQ(menus[2]->menu()->objectName(), "helpMenu");

    auto file = menus[0]->menu()->actions();
    ASSERT_EQ(file.size(), 5);
    EXPECT_EQ(file[2]->text(), "&Recent");
    EXPECT_EQ(file[2]->menu()->objectName(), "recentMenu");
    // Taken out of the local list only; the menu keeps it. The entries behind it move up by one:
    // the separator from 3 to 2, Exit from 4 to 3.
    file.removeAt(2);
    EXPECT_EQ(file[0]->text(), "&Load");
    EXPECT_EQ(file[1]->text(), "&Save");
    EXPECT_TRUE(file[2]->isSeparator());
    EXPECT_EQ(file[3]->text(), "E&xit");
    EXPECT_EQ(file[0]->objectName(), "loadItem");
    EXPECT_EQ(file[1]->objectName(), "saveItem");
    EXPECT_EQ(file[3]->objectName(), "exitItem");
    const auto options = menus[1]->menu()->actions();
    ASSERT_EQ(options.size(), 10);
    // The letters after & differ across the eight entries (A, N, M, R, S, T, K, O); two entries
    // sharing one would make the key ambiguous.
    EXPECT_EQ(options[0]->text(), "&Always on top");
    EXPECT_EQ(options[1]->text(), "&Not always on top");
    EXPECT_TRUE(options[2]->isSeparator());
    // Only where the desktop has a tray, which this test's X server has not.
    EXPECT_EQ(options[3]->text(), "&Minimise to tray");
    // A hidden action still counts in actions(), so the size of 10 and the indexes below hold with
    // or without a tray.
    EXPECT_FALSE(options[3]->isVisible());
    EXPECT_EQ(options[4]->text(), "&Record clicks…");
    EXPECT_EQ(options[5]->text(), "&Step length…");
    EXPECT_EQ(options[6]->text(), "S&top condition…");
    EXPECT_EQ(options[7]->text(), "Start/stop &key…");
    EXPECT_EQ(options[7]->objectName(), "startStopKeyItem");
    EXPECT_TRUE(options[8]->isSeparator());
    EXPECT_EQ(options[9]->text(), "&Open the last set at start");
    EXPECT_FALSE(options[9]->isChecked());
    const auto help = menus[2]->menu()->actions();
    ASSERT_EQ(help.size(), 2);
    EXPECT_EQ(help[0]->objectName(), "helpItem");
    EXPECT_EQ(help[0]->text(), "&Help");
    EXPECT_EQ(help[1]->objectName(), "aboutItem");
    EXPECT_EQ(help[1]->text(), "&About");
}

TEST_F(Startup, OnlyTheExactSwitchSetsAutostart) {
    // In C++ source \\a is a backslash and an a. Either case of the letter is taken, but the whole
    // string must match: a slash, a missing backslash or a space on either side gives false.
    const struct {
        const char* text;
        bool autostart;
    } cases[] = {{"\\a", true},   {"\\A", true}, {"/a", false},   {"\\a ", false},
                 {"\\ab", false}, {"", false},   {" \\a", false}, {"a", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(autostartSwitch(QString::fromLatin1(c.text)), c.autostart) << c.text;
        // The same string then goes through a real window; open() replaces the one from the
        // previous case, so no flag carries over.
        open(QString::fromLatin1(c.text));
        EXPECT_EQ(inspect(*mainWindow).autostart(), c.autostart) << c.text;
        // open() processes events until the window is exposed, so a run may already have begun; it
        // is ended before the next case.
        if (inspect(*mainWindow).running())
            inspect(*mainWindow).stop();
    }
}

TEST_F(Startup, TheSwitchStartsARunOnceTheWindowIsShown) {
    // Built by hand, since open() also shows the window and this test must look at it before that.
    // The old one goes first, as both work on the same table and engine.
    mainWindow.reset();
    mainWindow = std::make_unique<MainWindow>(
        table, engine, desktop, [] {}, QStringLiteral("\\a"));
    EXPECT_FALSE(inspect(*mainWindow).running()); // nothing runs before the window is up
    mainWindow->show();
    EXPECT_TRUE(waitFor([&] { return inspect(*mainWindow).running(); }));
    EXPECT_EQ(find<QPushButton>("startButton")->text(), "Stop Automatic Movement");
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "Automation started");
    EXPECT_TRUE(find<QTimer>("runTimer")->isActive());
    inspect(*mainWindow).stop();
    // Checked with no wait: the timer must be off by the time stop() returns.
    EXPECT_FALSE(find<QTimer>("runTimer")->isActive());
}

} // namespace
