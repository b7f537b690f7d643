// The action editor: what writes the panel back into the table and what does not.
#include <climits>

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTimer>

#include "mainwindow/statecheckbox.h"
#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testsupport;

namespace {

struct Editor : WindowTest {
    QLineEdit* xpos = nullptr;
    QLineEdit* ypos = nullptr;
    QLineEdit* textfield = nullptr;
    QLineEdit* intervalfield = nullptr;
    QComboBox* possibilities = nullptr;
    StateCheckBox* activecheck = nullptr;
    StateCheckBox* randomcheck = nullptr;
    StateCheckBox* tremblecheck = nullptr;
    QScrollBar* slotscroll = nullptr;
    QGroupBox* kindframe = nullptr;

    void SetUp() override {
        WindowTest::SetUp();
        xpos = find<QLineEdit>("xpos");
        ypos = find<QLineEdit>("ypos");
        textfield = find<QLineEdit>("tekstveld");
        intervalfield = find<QLineEdit>("tijdveld");
        possibilities = find<QComboBox>("possibilities");
        activecheck = find<StateCheckBox>("activecheck");
        randomcheck = find<StateCheckBox>("randomcheck");
        tremblecheck = find<StateCheckBox>("tremblecheck");
        slotscroll = find<QScrollBar>("VScroll1");
        kindframe = find<QGroupBox>("Frame4");
    }

    void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // The scroll bar's own arrow, clicked with the mouse.
    void clickarrow(QStyle::SubControl arrow) {
        QStyleOptionSlider option;
        option.initFrom(slotscroll);
        option.orientation = Qt::Vertical;
        option.minimum = slotscroll->minimum();
        option.maximum = slotscroll->maximum();
        option.sliderPosition = option.sliderValue = slotscroll->value();
        option.singleStep = slotscroll->singleStep();
        option.pageStep = slotscroll->pageStep();
        option.subControls = QStyle::SC_All;
        const QRect r =
            slotscroll->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, slotscroll);
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(slotscroll, Qt::LeftButton, {}, r.center());
    }
};

TEST_F(Editor, ReturnInTheEditPartPicksNothing) {
    const ActionTable before = table;
    QLineEdit* edit = possibilities->lineEdit();
    type(edit, "Write text");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(possibilities, Qt::Key_Enter);
    EXPECT_FALSE(textfield->isVisible());
    EXPECT_EQ(kindframe->title(), "What to do ? ");
    EXPECT_EQ(possibilities->count(), 8);
    EXPECT_EQ(possibilities->currentText(), "Write text");
    EXPECT_EQ(table, before);

    // No completion rewrites what is typed, whatever the case.
    type(edit, "left click");
    EXPECT_EQ(possibilities->currentText(), "left click");
    // Stepping through the list from the edit part, or the wheel, picks nothing either.
    QTest::keyClick(possibilities, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(possibilities->currentText(), "left click");
    EXPECT_EQ(table, before);
}

TEST_F(Editor, PickingFromTheListAppliesTheLayoutAndStoresTheKind) {
    pickfromlist(*possibilities, "Write text");
    EXPECT_TRUE(textfield->isVisible());
    EXPECT_EQ(kindframe->title(), "What to do ?                    /         Text");
    EXPECT_EQ(table[1].kindname(), "Write text");
    EXPECT_EQ(table[1].kind(), kindwritetext);

    pickfromlist(*possibilities, "Middle Double Click");
    EXPECT_FALSE(textfield->isVisible());
    EXPECT_EQ(kindframe->title(), "What to do ? ");
    EXPECT_EQ(table[1].kindname(), "Middle Double Click");
    EXPECT_EQ(table[1].kind(), kindmiddledouble);
    EXPECT_EQ(possibilities->count(), 8);
}

TEST_F(Editor, TypedKindIsStoredAsTypedByTheNextWriteBack) {
    type(possibilities->lineEdit(), "my kind");
    EXPECT_EQ(table[1].kindname(), "Left Click");
    QTest::mouseClick(xpos, Qt::LeftButton);
    EXPECT_EQ(table[1].kindname(), "my kind");
    EXPECT_EQ(table[1].kind(), 0);
}

TEST_F(Editor, ScrollingStoresTheSlotLeftAndWritesNothingIntoTheNext) {
    type(xpos, "123");
    EXPECT_EQ(table[1].x, 0); // typing alone stores nothing
    const ActionTable before = table;
    clickarrow(QStyle::SC_ScrollBarSubLine); // the up arrow: the next higher slot
    EXPECT_EQ(slotscroll->value(), 8);
    EXPECT_EQ(mainwindow->selectedslot(), 2);
    EXPECT_EQ(find<QLabel>("actionnumber")->text(), "2");
    EXPECT_EQ(table[1].x, 123);
    EXPECT_EQ(table[1].kind(), kindleftclick);
    // Slot 2 keeps exactly what it had; the panel shows it.
    EXPECT_EQ(table[2], before[2]);
    EXPECT_EQ(xpos->text(), "0");

    type(xpos, "77");
    clickarrow(QStyle::SC_ScrollBarAddLine); // the down arrow: back to slot 1
    EXPECT_EQ(mainwindow->selectedslot(), 1);
    EXPECT_EQ(xpos->text(), "123");
    EXPECT_EQ(table[2].x, 77); // leaving slot 2 stored it

    // The keyboard moves the bar too, within slots 1..9.
    slotscroll->setFocus();
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(slotscroll, Qt::Key_Up);
    EXPECT_EQ(mainwindow->selectedslot(), 9);
    EXPECT_EQ(slotscroll->value(), 1);
}

TEST_F(Editor, IntervalIsStoredOnEveryChangeAsTheFieldReadsIt) {
    const struct {
        const char* text;
        std::int32_t stored;
    } cases[] = {{"2.5", 2},
                 {"3.5", 4},
                 {"abc", 0},
                 {"12abc", 12},
                 {"1 2", 12},
                 {"&H1F", 31},
                 {"-7.5", -8},
                 {"", 0},
                 {"1e3", 1000},
                 {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN}};
    for (const auto& c : cases) {
        type(intervalfield, QString::fromLatin1(c.text));
        EXPECT_EQ(table[1].interval, c.stored) << c.text;
        EXPECT_EQ(intervalfield->text(), c.text); // the field keeps what was typed
    }
}

TEST_F(Editor, APressIntoATextBoxWritesThePanelBack) {
    type(xpos, "77");
    type(ypos, "88");
    EXPECT_EQ(table[1].x, 0);
    QTest::mousePress(ypos, Qt::LeftButton);
    QTest::mouseRelease(ypos, Qt::LeftButton);
    EXPECT_EQ(table[1].x, 77);
    EXPECT_EQ(table[1].y, 88);

    pickfromlist(*possibilities, "Write text");
    type(textfield, "hello, world");
    EXPECT_EQ(table[1].text, "");
    QTest::mouseClick(textfield, Qt::LeftButton);
    EXPECT_EQ(table[1].text, "hello, world");
    // Large coordinates clamp to 32 bits, text without a number reads 0.
    type(xpos, "1e12");
    type(ypos, "north");
    QTest::mouseClick(xpos, Qt::LeftButton);
    EXPECT_EQ(table[1].x, INT32_MAX);
    EXPECT_EQ(table[1].y, 0);
}

TEST_F(Editor, CheckBoxesStoreEveryChangeAndAClickOnlyFlipsOnAndOff) {
    QTest::mouseClick(activecheck, Qt::LeftButton);
    EXPECT_EQ(table[1].active, checkchecked);
    QTest::mouseClick(randomcheck, Qt::LeftButton);
    QTest::mouseClick(tremblecheck, Qt::LeftButton);
    EXPECT_EQ(table[1].random, checkchecked);
    EXPECT_EQ(table[1].tremble, checkchecked);
    QTest::mouseClick(activecheck, Qt::LeftButton);
    EXPECT_EQ(table[1].active, checkunchecked);

    // A greyed state from a file shows greyed; a click then flips to checked and never back
    // to greyed.
    table[1].active = checkgreyed;
    mainwindow->showslot(1);
    EXPECT_EQ(activecheck->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(table[1].active, checkgreyed); // showing writes nothing
    const std::int16_t expected[] = {checkchecked, checkunchecked, checkchecked, checkunchecked};
    for (std::int16_t value : expected) {
        QTest::mouseClick(activecheck, Qt::LeftButton);
        EXPECT_EQ(table[1].active, value);
        EXPECT_NE(activecheck->checkState(), Qt::PartiallyChecked);
    }
    // The space key is a click as well.
    activecheck->setFocus();
    QTest::keyClick(activecheck, Qt::Key_Space);
    EXPECT_EQ(table[1].active, checkchecked);
}

TEST_F(Editor, ValuesOutsideTheCheckStatesShowAsTheRunReadsThem) {
    const struct {
        std::int16_t value;
        Qt::CheckState active, other;
    } cases[] = {
        {5, Qt::Checked, Qt::Checked},        {-1, Qt::Unchecked, Qt::Checked},
        {-32768, Qt::Unchecked, Qt::Checked}, {0, Qt::Unchecked, Qt::Unchecked},
        {1, Qt::Checked, Qt::Checked},        {2, Qt::PartiallyChecked, Qt::PartiallyChecked}};
    for (const auto& c : cases) {
        table[3].active = table[3].random = table[3].tremble = c.value;
        mainwindow->showslot(3);
        EXPECT_EQ(activecheck->checkState(), c.active) << c.value;
        EXPECT_EQ(randomcheck->checkState(), c.other) << c.value;
        EXPECT_EQ(tremblecheck->checkState(), c.other) << c.value;
        EXPECT_EQ(table[3].active, c.value);
    }
}

TEST_F(Editor, TextFieldsNeverTakeALineBreak) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        QLineEdit* field;
        const char* before;
        int cursor;
        const char* pasted;
        const char* after;
    } cases[] = {
        {xpos, "", 0, "12\n34", "12"},
        {ypos, "9", 0, "1\r\n2", "19"},
        {textfield, "ab", 1, "x\ry\nz", "axb"},
        {possibilities->lineEdit(), "", 0, "Write text\nNothing", "Write text"},
    };
    for (const auto& c : cases) {
        c.field->setText(QString::fromLatin1(c.before));
        c.field->setCursorPosition(c.cursor);
        clipboard->setText(QString::fromLatin1(c.pasted));
        c.field->paste();
        EXPECT_EQ(c.field->text(), c.after) << c.pasted;
    }
    // Typed breaks do not arrive, set texts keep their first line.
    QTest::keyClick(xpos, Qt::Key_Return);
    QTest::keyClick(xpos, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(xpos->text(), "12");
    textfield->setText(QStringLiteral("first\nsecond"));
    EXPECT_EQ(textfield->text(), "first");
    // Picking from the list was not what the paste did.
    EXPECT_FALSE(textfield->isVisible());
}

TEST_F(Editor, TextFieldsHoldNoControlCharacterButTab) {
    // Typed into another program they would press keys nobody sees in the field.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        QLineEdit* field;
        const char* before;
        int cursor;
        const char* pasted;
        const char* after;
        int cursorafter;
    } cases[] = {
        {textfield, "ab", 1, "x\x1b[2Jy", "ax[2Jyb", 6},
        {textfield, "", 0, "tab\tkept\x7f", "tab\tkept", 8},
        {textfield, "end", 3, "\x01\x02\x03", "end", 3},
        {possibilities->lineEdit(), "", 0, "Left\x08 Click", "Left Click", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        c.field->setText(QString::fromLatin1(c.before));
        c.field->setCursorPosition(c.cursor);
        clipboard->setText(QString::fromLatin1(c.pasted));
        c.field->paste();
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(c.field->cursorPosition(), c.cursorafter);
    }
    textfield->setText(QString::fromLatin1("a\x1b"
                                           "b\x00"
                                           "c",
                                           5));
    EXPECT_EQ(textfield->text(), "abc");
}

TEST_F(Editor, TextFieldsHoldWhatAFileCarriesAndNoMore) {
    // A text at the limit is stored whole by the next write-back, as a click into a field
    // makes one; the field takes nothing beyond it.
    const QString longest(32767, u'w');
    for (QLineEdit* field : {textfield, possibilities->lineEdit()}) {
        field->setText(longest);
        EXPECT_EQ(field->text().size(), 32767);
        field->setCursorPosition(static_cast<int>(longest.size()));
        QTest::keyClicks(field, QStringLiteral("xyz"));
        EXPECT_EQ(field->text(), longest);
    }
    table[2].text = std::string(32767, 'q');
    table[2].setkind("Write text");
    mainwindow->showslot(2);
    EXPECT_EQ(textfield->text().size(), 32767);
    mainwindow->storeslot(2);
    EXPECT_EQ(table[2].text, std::string(32767, 'q'));
}

TEST_F(Editor, SlotsOutsideTheTableAreIgnored) {
    const ActionTable before = table;
    mainwindow->showslot(-1);
    mainwindow->showslot(11);
    EXPECT_EQ(find<QLabel>("actionnumber")->text(), "1");
    mainwindow->storeslot(-1);
    mainwindow->storeslot(11);
    EXPECT_EQ(table, before);
    // Slot 10 can be shown and stored, as the run and the files address it.
    mainwindow->showslot(10);
    EXPECT_EQ(find<QLabel>("actionnumber")->text(), "10");
}

// Starting the run stores the panel first, so a coordinate typed just before is what runs.
TEST_F(Editor, ATypedCoordinateIsUsedByTheRunAndKept) {
    QTest::mouseClick(activecheck, Qt::LeftButton); // slot 1 active at 0, 0
    type(xpos, "555");
    EXPECT_EQ(table[1].x, 0); // typing alone stores nothing
    QTest::mouseClick(find<QPushButton>("startbutton"), Qt::LeftButton);
    ASSERT_TRUE(mainwindow->running());
    desktop.clear();
    mainwindow->dostep();
    ASSERT_FALSE(desktop.effects().empty());
    EXPECT_EQ(desktop.effects().front(), "movepointer 555 0");
    EXPECT_EQ(xpos->text(), "555");
    QTest::mouseClick(find<QPushButton>("startbutton"), Qt::LeftButton);
    EXPECT_FALSE(mainwindow->running());
    EXPECT_EQ(table[1].x, 555);
    EXPECT_EQ(xpos->text(), "555");
}

TEST_F(Editor, ARunShowsEachPerformedSlotAndGreysTheEditor) {
    for (int slot : {2, 5}) {
        table[slot].active = checkchecked;
        table[slot].interval = 0;
        table[slot].x = slot * 100;
        table[slot].y = slot * 10;
        table[slot].setkind("Left Click");
    }
    table[5].setkind("Right Click");
    const ActionTable before = table;
    auto* start = find<QPushButton>("startbutton");
    auto* status = find<QLabel>("statuslabel");
    auto* number = find<QLabel>("actionnumber");
    auto* runtimer = find<QTimer>("Timer1");

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(start->text(), "Stop Automatic Movement");
    EXPECT_EQ(status->text(), "Automation started");
    EXPECT_TRUE(runtimer->isActive());
    EXPECT_EQ(runtimer->interval(), 1000);
    EXPECT_EQ(runtimer->timerType(), Qt::PreciseTimer);

    // Greyed: the editor and the File and Help menus; not the options or the button.
    EXPECT_FALSE(find<QWidget>("Frame1")->isEnabled());
    for (const char* name : {"xpos", "ypos", "activecheck", "possibilities", "tekstveld",
                             "tijdveld", "randomcheck", "tremblecheck", "getbutton", "VScroll1"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(find<QMenu>("mnuFile")->menuAction()->isEnabled());
    EXPECT_FALSE(find<QMenu>("Help")->menuAction()->isEnabled());
    EXPECT_TRUE(find<QMenu>("OptionMenu")->menuAction()->isEnabled());
    EXPECT_TRUE(start->isEnabled());

    const struct {
        const char* number;
        const char* x;
        const char* status;
    } ticks[] = {{"2", "200", "Doing action :  2 : Left Click"},
                 {"5", "500", "Doing action :  5 : Right Click"},
                 {"2", "200", "Doing action :  2 : Left Click"}};
    for (const auto& t : ticks) {
        mainwindow->dostep();
        EXPECT_EQ(number->text(), t.number);
        EXPECT_EQ(xpos->text(), t.x);
        EXPECT_EQ(status->text(), t.status);
    }
    // The pointer readout goes on during the run.
    desktop.pointer = {640, 480};
    auto* curpos = find<QLabel>("curpos");
    EXPECT_TRUE(waitfor([&] { return curpos->text() == "(640 , 480)"; }));

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(mainwindow->running());
    EXPECT_FALSE(runtimer->isActive());
    EXPECT_EQ(start->text(), "Start Automatic Movement");
    EXPECT_EQ(status->text(), "Automation stopped");
    EXPECT_EQ(number->text(), "1");
    EXPECT_EQ(xpos->text(), "0");
    EXPECT_EQ(table, before);
    for (const char* name : {"Frame1", "xpos", "getbutton", "VScroll1", "tijdveld"})
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(find<QMenu>("mnuFile")->menuAction()->isEnabled());
    EXPECT_TRUE(find<QMenu>("Help")->menuAction()->isEnabled());
}

TEST_F(Editor, TheRunTimerDrivesTheRunOnceASecond) {
    table[4].active = checkchecked;
    table[4].interval = 0;
    QTest::mouseClick(find<QPushButton>("startbutton"), Qt::LeftButton);
    auto* status = find<QLabel>("statuslabel");
    EXPECT_TRUE(waitfor([&] { return status->text().startsWith("Doing action :  4"); }, 2500));
    mainwindow->dostop();
}

TEST_F(Editor, ARunWithNoActiveSlotStopsItself) {
    QTest::mouseClick(find<QPushButton>("startbutton"), Qt::LeftButton);
    mainwindow->dostep();
    EXPECT_FALSE(mainwindow->running());
    EXPECT_EQ(find<QLabel>("statuslabel")->text(), "Automation stopped");
    EXPECT_FALSE(find<QTimer>("Timer1")->isActive());
}

TEST_F(Editor, GetTakesThePositionOfTheNextPressAnywhere) {
    auto* get = find<QPushButton>("getbutton");
    auto* status = find<QLabel>("statuslabel");
    desktop.clear();
    QTest::mouseClick(get, Qt::LeftButton);
    EXPECT_EQ(desktop.calls,
              std::vector<std::string>{"capturenextpress " + std::to_string(mainwindow->winId())});
    EXPECT_EQ(status->text(), "Click left button to set coordinates");
    EXPECT_FALSE(get->isVisible());
    EXPECT_TRUE(mainwindow->capturing());

    desktop.pointer = {300, 400};
    ASSERT_EQ(desktop.listener, mainwindow.get());
    desktop.listener->capturedpress(MouseButton::Right);
    EXPECT_EQ(xpos->text(), "300");
    EXPECT_EQ(ypos->text(), "400");
    EXPECT_EQ(status->text(), "");
    EXPECT_TRUE(get->isVisible());
    EXPECT_FALSE(mainwindow->capturing());
    EXPECT_EQ(activecheck->checkState(), Qt::Checked);
    EXPECT_EQ(table[1].x, 300);
    EXPECT_EQ(table[1].y, 400);
    EXPECT_EQ(table[1].active, checkchecked);
    EXPECT_EQ(table[1].kind(), kindleftclick);
    EXPECT_NE(std::find(desktop.calls.begin(), desktop.calls.end(), "endcapture"),
              desktop.calls.end());

    // Already active: the position is stored all the same.
    QTest::mouseClick(get, Qt::LeftButton);
    desktop.pointer = {-20, 1000};
    desktop.listener->capturedpress(MouseButton::Left);
    EXPECT_EQ(table[1].x, -20);
    EXPECT_EQ(table[1].y, 1000);

    // A press with no capture armed does nothing.
    desktop.pointer = {1, 2};
    desktop.listener->capturedpress(MouseButton::Middle);
    EXPECT_EQ(table[1].x, -20);
    EXPECT_EQ(xpos->text(), "-20");
}

TEST_F(Editor, GetSaysSoWhenThePointerCannotBeTaken) {
    desktop.capturefails = true;
    auto* get = find<QPushButton>("getbutton");
    QTest::mouseClick(get, Qt::LeftButton);
    EXPECT_EQ(find<QLabel>("statuslabel")->text(),
              "The mouse is held by another program; press Get again");
    EXPECT_TRUE(get->isVisible());
    EXPECT_FALSE(mainwindow->capturing());
    const ActionTable before = table;
    desktop.listener->capturedpress(MouseButton::Left);
    EXPECT_EQ(table, before);
}

TEST_F(Editor, StayOnTopAsksTheDesktopAndSwapsTheTwoItems) {
    auto* ontop = find<QAction>("ontop");
    auto* notontop = find<QAction>("notontop");
    const std::string win = std::to_string(mainwindow->winId());
    const QPoint where = mainwindow->pos();
    desktop.clear();
    ontop->trigger();
    EXPECT_FALSE(ontop->isEnabled());
    EXPECT_TRUE(notontop->isEnabled());
    notontop->trigger();
    EXPECT_TRUE(ontop->isEnabled());
    EXPECT_FALSE(notontop->isEnabled());
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"setstayontop " + win + " on",
                                                       "setstayontop " + win + " off"}));
    EXPECT_EQ(mainwindow->pos(), where);
}

} // namespace
