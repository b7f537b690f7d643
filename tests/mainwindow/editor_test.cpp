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
using namespace vantorello::testSupport;

namespace {

// The tests drive the panel's widgets with synthetic keys and clicks, then compare the widgets
// with `table`, the data behind them. Slot 1 is shown when a test begins. Typing into the
// coordinate, text and kind fields changes the widget only; a click into a text field, a scroll to
// another slot or the start of a run writes the panel back. The interval field and the check boxes
// store each change at once. Many checks depend on which of these actions has already happened.
struct Editor : WindowTest {
    QLineEdit* xField = nullptr;
    QLineEdit* yField = nullptr;
    QLineEdit* textField = nullptr;
    QLineEdit* intervalField = nullptr;
    QComboBox* kindBox = nullptr;
    StateCheckBox* activeCheck = nullptr;
    StateCheckBox* randomCheck = nullptr;
    StateCheckBox* trembleCheck = nullptr;
    QScrollBar* slotScroll = nullptr;
    QGroupBox* kindFrame = nullptr;

    // The base comes first, because the lookups search the window it sets up. They are done once
    // here, so a test can use the pointers without asking again.
    void SetUp() override {
        WindowTest::SetUp();
        xField = find<QLineEdit>("xField");
        yField = find<QLineEdit>("yField");
        textField = find<QLineEdit>("textField");
        intervalField = find<QLineEdit>("intervalField");
        kindBox = find<QComboBox>("kindBox");
        activeCheck = find<StateCheckBox>("activeCheck");
        randomCheck = find<StateCheckBox>("randomCheck");
        trembleCheck = find<StateCheckBox>("trembleCheck");
        slotScroll = find<QScrollBar>("slotScroll");
        kindFrame = find<QGroupBox>("kindFrame");
    }

    // Replaces the content through key events, not setText, so the field can accept or refuse each
    // character as it would from a user. A refused key drops only that character and the next ones
    // are still sent. An empty text leaves the field empty, since the Backspace has removed the
    // selection.
    void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // The scroll bar's own arrow, clicked with the mouse.
    void clickArrow(QStyle::SubControl arrow) {
        // QScrollBar fills such an option itself in initStyleOption, but that method is protected,
        // so the parts the style needs for the layout are copied here by hand.
        QStyleOptionSlider option;
        option.initFrom(slotScroll);
        option.orientation = Qt::Vertical;
        option.minimum = slotScroll->minimum();
        option.maximum = slotScroll->maximum();
        option.sliderPosition = option.sliderValue = slotScroll->value();
        option.singleStep = slotScroll->singleStep();
        option.pageStep = slotScroll->pageStep();
        option.subControls = QStyle::SC_All;
        // Only the style knows where it draws the arrow, so the point to click comes from there
        // and not from fixed pixels.
        const QRect r =
            slotScroll->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, slotScroll);
        // A fatal assertion leaves only the function it stands in. Without an arrow the click is
        // skipped, but the calling test goes on to its own checks.
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(slotScroll, Qt::LeftButton, {}, r.center());
    }
};

TEST_F(Editor, ReturnInTheEditPartPicksNothing) {
    // A copy by value, so the comparison at the end covers every slot and not only the selected
    // one.
    const ActionTable before = table;
    QLineEdit* edit = kindBox->lineEdit();
    type(edit, "Write text");
    // Return goes to the edit part and Enter to the box itself, so the handlers of both widgets
    // are covered.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(kindBox, Qt::Key_Enter);
    EXPECT_FALSE(textField->isVisible());
    EXPECT_EQ(kindFrame->title(), "What to do ? ");
    // By default an editable QComboBox adds the typed text to its list on Return. An unchanged
    // count shows that this does not happen here.
    EXPECT_EQ(kindBox->count(), 8);
    EXPECT_EQ(kindBox->currentText(), "Write text");
    EXPECT_EQ(table, before);

    // No completion rewrites what is typed, whatever the case.
    type(edit, "left click");
    EXPECT_EQ(kindBox->currentText(), "left click");
    // Stepping through the list from the edit part, or the wheel, picks nothing either.
    QTest::keyClick(kindBox, Qt::Key_Down);
    // Down went to the box and Up goes to its edit part, again to cover both. The typed text would
    // change if either key selected an item.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(kindBox->currentText(), "left click");
    EXPECT_EQ(table, before);
}

TEST_F(Editor, PickingFromTheListAppliesTheLayoutAndStoresTheKind) {
    pickFromList(*kindBox, "Write text");
    EXPECT_TRUE(textField->isVisible());
    // The caption of the text field is part of the frame's title, so the run of blanks counts.
    // Kinds that take no text get the short title.
    EXPECT_EQ(kindFrame->title(), "What to do ?                    /         Text");
    EXPECT_EQ(table[1].kindName(), "Write text");
    EXPECT_EQ(table[1].kind(), KindWriteText);

    pickFromList(*kindBox, "Middle Double Click");
    // The layout has to go back as well: a kind without text hides the field that the previous
    // pick had shown.
    EXPECT_FALSE(textField->isVisible());
    EXPECT_EQ(kindFrame->title(), "What to do ? ");
    EXPECT_EQ(table[1].kindName(), "Middle Double Click");
    EXPECT_EQ(table[1].kind(), KindMiddleDouble);
    EXPECT_EQ(kindBox->count(), 8);
}

TEST_F(Editor, TypedKindIsStoredAsTypedByTheNextWriteBack) {
    type(kindBox->lineEdit(), "my kind");
    // Typing has not reached the table yet, so the slot still has its old name. The click into
    // xField below is what stores it, although another widget was edited.
    EXPECT_EQ(table[1].kindName(), "Left Click");
    QTest::mouseClick(xField, Qt::LeftButton);
    EXPECT_EQ(table[1].kindName(), "my kind");
    // A name that matches no known kind is kept as text, and its code becomes 0.
    EXPECT_EQ(table[1].kind(), 0);
}

TEST_F(Editor, ScrollingStoresTheSlotLeftAndWritesNothingIntoTheNext) {
    type(xField, "123");
    EXPECT_EQ(table[1].x, 0); // typing alone stores nothing
    const ActionTable before = table;
    clickArrow(QStyle::SC_ScrollBarSubLine); // the up arrow: the next higher slot
    // The bar runs against the slot numbers: value and slot add up to 10. Slot 1 is at value 9, so
    // one step up gives value 8 and slot 2.
    EXPECT_EQ(slotScroll->value(), 8);
    EXPECT_EQ(inspect(*mainWindow).selectedSlot(), 2);
    EXPECT_EQ(find<QLabel>("actionNumber")->text(), "2");
    // The write-back has to use the slot being left. If the selection moved first, the 123 would
    // land in slot 2.
    EXPECT_EQ(table[1].x, 123);
    EXPECT_EQ(table[1].kind(), KindLeftClick);
    // Slot 2 keeps exactly what it had; the panel shows it.
    EXPECT_EQ(table[2], before[2]);
    // The field now holds slot 2's own coordinate and not the 123 typed for slot 1.
    EXPECT_EQ(xField->text(), "0");

    type(xField, "77");
    clickArrow(QStyle::SC_ScrollBarAddLine); // the down arrow: back to slot 1
    EXPECT_EQ(inspect(*mainWindow).selectedSlot(), 1);
    EXPECT_EQ(xField->text(), "123");
    EXPECT_EQ(table[2].x, 77); // leaving slot 2 stored it

    // The keyboard moves the bar too, within slots 1..9.
    slotScroll->setFocus();
    // More presses than there are slots, so the end stop is tested too: eight lead from slot 1 to
    // slot 9, and the other four must change nothing.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(slotScroll, Qt::Key_Up);
    EXPECT_EQ(inspect(*mainWindow).selectedSlot(), 9);
    EXPECT_EQ(slotScroll->value(), 1);
}

TEST_F(Editor, IntervalIsStoredOnEveryChangeAsTheFieldReadsIt) {
    // The field keeps what was typed, except a key that would take the number beyond the
    // seconds a run can wait (0 to 32767), which it refuses.
    const struct {
        const char* text;
        // The number read from the start of the text. Halves go to the even neighbour (2.5 gives
        // 2, 3.5 gives 4), blanks between digits are skipped, &H starts a hexadecimal number, an
        // exponent counts, and text without a number gives 0.
        std::int32_t stored;
        // Differs from the typed text where a key was refused. For "32768" the field holds 3276
        // when the 8 arrives; that would make 32768, so the 8 is dropped. For "-7" the lone minus
        // reads as 0 and stays, but the 7 would make the number negative.
        const char* shown;
    } cases[] = {{"2.5", 2, "2.5"},       {"3.5", 4, "3.5"},
                 {"abc", 0, "abc"},       {"12abc", 12, "12abc"},
                 {"1 2", 12, "1 2"},      {"&H1F", 31, "&H1F"},
                 {"-7", 0, "-"},          {"", 0, ""},
                 {"1e3", 1000, "1e3"},    {"32767", 32767, "32767"},
                 {"32768", 3276, "3276"}, {"99999999999", 9999, "9999"},
                 {"-99999999999", 0, "-"}};
    for (const auto& c : cases) {
        type(intervalField, QString::fromLatin1(c.text));
        // Read with no click in between: unlike the coordinates, the interval does not wait for a
        // write-back.
        EXPECT_EQ(table[1].interval, c.stored) << c.text;
        EXPECT_EQ(intervalField->text(), c.shown) << c.text;
    }
}

TEST_F(Editor, APressIntoATextBoxWritesThePanelBack) {
    type(xField, "77");
    type(yField, "88");
    // Typing into yField afterwards has not stored x either; moving on to another field by keys
    // alone is no write-back.
    EXPECT_EQ(table[1].x, 0);
    QTest::mousePress(yField, Qt::LeftButton);
    QTest::mouseRelease(yField, Qt::LeftButton);
    // One click stores the whole panel. It went into yField, yet x arrives too.
    EXPECT_EQ(table[1].x, 77);
    EXPECT_EQ(table[1].y, 88);

    pickFromList(*kindBox, "Write text");
    type(textField, "hello, world");
    EXPECT_EQ(table[1].text, "");
    QTest::mouseClick(textField, Qt::LeftButton);
    EXPECT_EQ(table[1].text, "hello, world");
    // A coordinate beyond 32 bits is refused as it is typed, text without a number reads 0.
    type(xField, "1e12");
    type(yField, "north");
    QTest::mouseClick(xField, Qt::LeftButton);
    // The keys are judged one by one: "1", "1e" and "1e1" are accepted, the last reading as 10.
    // The 2 would make it 1e12, beyond 32 bits, so it is refused and 10 is what gets stored.
    EXPECT_EQ(xField->text(), "1e1");
    EXPECT_EQ(table[1].x, 10);
    // The 0 replaces the 88 stored before, so text without a number does not keep the old
    // coordinate.
    EXPECT_EQ(table[1].y, 0);
}

TEST_F(Editor, CheckBoxesStoreEveryChangeAndAClickOnlyFlipsOnAndOff) {
    QTest::mouseClick(activeCheck, Qt::LeftButton);
    // No click into a text field is needed here; the change of the box stores itself.
    EXPECT_EQ(table[1].active, checkChecked);
    QTest::mouseClick(randomCheck, Qt::LeftButton);
    QTest::mouseClick(trembleCheck, Qt::LeftButton);
    EXPECT_EQ(table[1].random, checkChecked);
    EXPECT_EQ(table[1].tremble, checkChecked);
    QTest::mouseClick(activeCheck, Qt::LeftButton);
    EXPECT_EQ(table[1].active, checkUnchecked);

    // A greyed state from a file shows greyed; a click then flips to checked and never back
    // to greyed.
    table[1].active = checkGreyed;
    // The table was changed behind the panel's back, so the slot has to be shown again before the
    // box can follow.
    inspect(*mainWindow).showSlot(1);
    EXPECT_EQ(activeCheck->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(table[1].active, checkGreyed); // showing writes nothing
    // A tri-state QCheckBox left to itself goes from checked to unchecked and then to greyed, so
    // the third click would reveal the usual cycle.
    const std::int16_t expected[] = {checkChecked, checkUnchecked, checkChecked, checkUnchecked};
    for (std::int16_t value : expected) {
        QTest::mouseClick(activeCheck, Qt::LeftButton);
        EXPECT_EQ(table[1].active, value);
        EXPECT_NE(activeCheck->checkState(), Qt::PartiallyChecked);
    }
    // The space key is a click as well.
    activeCheck->setFocus();
    // The last click left the box unchecked, so one more flip has to give checked.
    QTest::keyClick(activeCheck, Qt::Key_Space);
    EXPECT_EQ(table[1].active, checkChecked);
}

TEST_F(Editor, ValuesOutsideTheCheckStatesShowAsTheRunReadsThem) {
    const struct {
        std::int16_t value;
        // The boxes read odd values differently. A negative value leaves Active unchecked but
        // checks Random and Tremble, which count every value except 0 and 2 as checked. For
        // example, -1 shows Active off and the other two on.
        Qt::CheckState active, other;
    } cases[] = {
        {5, Qt::Checked, Qt::Checked},        {-1, Qt::Unchecked, Qt::Checked},
        {-32768, Qt::Unchecked, Qt::Checked}, {0, Qt::Unchecked, Qt::Unchecked},
        {1, Qt::Checked, Qt::Checked},        {2, Qt::PartiallyChecked, Qt::PartiallyChecked}};
    for (const auto& c : cases) {
        // Written straight into the table, because no click on a box can produce a value such as 5
        // or -32768.
        table[3].active = table[3].random = table[3].tremble = c.value;
        inspect(*mainWindow).showSlot(3);
        EXPECT_EQ(activeCheck->checkState(), c.active) << c.value;
        EXPECT_EQ(randomCheck->checkState(), c.other) << c.value;
        EXPECT_EQ(trembleCheck->checkState(), c.other) << c.value;
        // Showing must not tidy the value up: a 5 appears as checked and is still 5 in the table.
        EXPECT_EQ(table[3].active, c.value);
    }
}

TEST_F(Editor, TextFieldsNeverTakeALineBreak) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        QLineEdit* field;
        const char* before;
        // Where the paste goes in. With "ab" and the cursor at 1, the pasted "x\ry\nz" loses
        // everything from its first break, and the remaining x gives "axb".
        int cursor;
        const char* pasted;
        const char* after;
    } cases[] = {
        {xField, "", 0, "12\n34", "12"},
        {yField, "9", 0, "1\r\n2", "19"},
        {textField, "ab", 1, "x\ry\nz", "axb"},
        {kindBox->lineEdit(), "", 0, "Write text\nNothing", "Write text"},
    };
    for (const auto& c : cases) {
        c.field->setText(QString::fromLatin1(c.before));
        c.field->setCursorPosition(c.cursor);
        // The clipboard has to be filled before paste() reads it, and anew for each case.
        clipboard->setText(QString::fromLatin1(c.pasted));
        c.field->paste();
        EXPECT_EQ(c.field->text(), c.after) << c.pasted;
    }
    // Typed breaks do not arrive, set texts keep their first line.
    QTest::keyClick(xField, Qt::Key_Return);
    // Ctrl+J stands for the line feed in ASCII, the other way to type a break.
    QTest::keyClick(xField, Qt::Key_J, Qt::ControlModifier);
    // Still the text from the first case above, so neither key has added or removed anything.
    EXPECT_EQ(xField->text(), "12");
    // setText goes past both the keys and the clipboard, so the rule has to hold on this path too.
    textField->setText(QStringLiteral("first\nsecond"));
    EXPECT_EQ(textField->text(), "first");
    // Picking from the list was not what the paste did.
    EXPECT_FALSE(textField->isVisible());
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
        // The cursor stands behind the characters that were kept, not behind all that were pasted.
        // In the first case five of six characters survive, so it moves from 1 to 6; counting the
        // dropped one would put it a place too far.
        int cursorAfter;
    } cases[] = {
        {textField, "ab", 1, "x\x1b[2Jy", "ax[2Jyb", 6},
        {textField, "", 0, "tab\tkept\x7f", "tab\tkept", 8},
        {textField, "end", 3, "\x01\x02\x03", "end", 3},
        // The C1 controls, which no file carries either.
        {textField, "", 0, "c1\x80\x9b\x9f|", "c1|", 3},
        {kindBox->lineEdit(), "", 0, "Left\x08 Click", "Left Click", 10},
    };
    for (const auto& c : cases) {
        // Names the case in each failure below, since several checks share one loop.
        SCOPED_TRACE(c.pasted);
        c.field->setText(QString::fromLatin1(c.before));
        c.field->setCursorPosition(c.cursor);
        // Latin-1 turns each byte into one character, so \x80 to \x9f arrive as the C1 controls.
        // Read as UTF-8 they would be invalid bytes.
        clipboard->setText(QString::fromLatin1(c.pasted));
        c.field->paste();
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(c.field->cursorPosition(), c.cursorAfter);
    }
    // The length is given because the text contains a null character; without it the conversion
    // would stop there and the c would never be tested. The literal is split because a hex escape
    // takes in every hex digit after it, so the b and the c would become part of the numbers.
    textField->setText(QString::fromLatin1("a\x1b"
                                           "b\x00"
                                           "c",
                                           5));
    EXPECT_EQ(textField->text(), "abc");
}

TEST_F(Editor, TextFieldsHoldWhatAFileCarriesAndNoMore) {
    // A text at the limit is stored whole by the next write-back, as a click into a field
    // makes one; the field takes nothing beyond it.
    const QString longest(32767, u'w');
    for (QLineEdit* field : {textField, kindBox->lineEdit()}) {
        field->setText(longest);
        EXPECT_EQ(field->text().size(), 32767);
        // The cursor is put at the end, where further keys would be appended. The field is already
        // full, so all three have to be refused.
        field->setCursorPosition(static_cast<int>(longest.size()));
        QTest::keyClicks(field, QStringLiteral("xyz"));
        EXPECT_EQ(field->text(), longest);
    }
    // Plain ASCII, so bytes in the table and characters in the field have the same count.
    table[2].text = std::string(32767, 'q');
    table[2].setKind("Write text");
    inspect(*mainWindow).showSlot(2);
    EXPECT_EQ(textField->text().size(), 32767);
    // Shows that the trip from the table to the field and back loses nothing. A field with a lower
    // limit would cut the text when it is shown, and this call would then store the shortened one.
    inspect(*mainWindow).storeSlot(2);
    EXPECT_EQ(table[2].text, std::string(32767, 'q'));
}

TEST_F(Editor, SlotsOutsideTheTableAreIgnored) {
    const ActionTable before = table;
    inspect(*mainWindow).showSlot(-1);
    inspect(*mainWindow).showSlot(11);
    // A refused slot must not change the selection either, or the next write-back would go to the
    // wrong place.
    EXPECT_EQ(find<QLabel>("actionNumber")->text(), "1");
    inspect(*mainWindow).storeSlot(-1);
    inspect(*mainWindow).storeSlot(11);
    EXPECT_EQ(table, before);
    // Slot 10 can be shown and stored, as the run and the files address it.
    inspect(*mainWindow).showSlot(10);
    // The scroll bar ends at slot 9, so this slot is reached here by a direct call.
    EXPECT_EQ(find<QLabel>("actionNumber")->text(), "10");
}

// Starting the run stores the panel first, so a coordinate typed just before is what runs.
TEST_F(Editor, ATypedCoordinateIsUsedByTheRunAndKept) {
    QTest::mouseClick(activeCheck, Qt::LeftButton); // slot 1 active at 0, 0
    type(xField, "555");
    EXPECT_EQ(table[1].x, 0); // typing alone stores nothing
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    ASSERT_TRUE(inspect(*mainWindow).running());
    // Drops what was recorded so far, so the first effect below comes from the tick.
    desktop.clear();
    // Performs the step directly instead of waiting a second for the timer.
    inspect(*mainWindow).tick();
    ASSERT_FALSE(desktop.effects().empty());
    // The run uses the new x together with the slot's untouched y of 0.
    EXPECT_EQ(desktop.effects().front(), "movePointer 555 0");
    EXPECT_EQ(xField->text(), "555");
    // The same button ends the run; the checks after it show that stopping does not bring the old
    // coordinate back.
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_EQ(table[1].x, 555);
    EXPECT_EQ(xField->text(), "555");
}

TEST_F(Editor, ARunShowsEachPerformedSlotAndGreysTheEditor) {
    // Two active slots with a gap between them, so the ticks also show that inactive slots are
    // passed over. The coordinates are derived from the slot number: slot 5 gets 500 and 50.
    for (int slot : {2, 5}) {
        table[slot].active = checkChecked;
        table[slot].interval = 0;
        table[slot].x = slot * 100;
        table[slot].y = slot * 10;
        table[slot].setKind("Left Click");
    }
    // A kind of its own, so the status line tells the two slots apart.
    table[5].setKind("Right Click");
    // Taken after the setup and before the start, so the comparison at the end covers the
    // write-back at the start and every slot shown on the way.
    const ActionTable before = table;
    auto* start = find<QPushButton>("startButton");
    auto* status = find<QLabel>("statusLabel");
    auto* number = find<QLabel>("actionNumber");
    auto* runTimer = find<QTimer>("runTimer");

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(start->text(), "Stop Automatic Movement");
    EXPECT_EQ(status->text(), "Automation started");
    EXPECT_TRUE(runTimer->isActive());
    // A millisecond early, the rest slept, so that the first step comes a second after.
    EXPECT_EQ(runTimer->interval(), 999);
    // Qt's default coarse timer may be off by five percent, about 50 ms at this interval.
    EXPECT_EQ(runTimer->timerType(), Qt::PreciseTimer);
    // A single-shot timer fires once, so it has to be started again for every further step.
    EXPECT_TRUE(runTimer->isSingleShot());

    // Greyed: the editor and the File and Help menus; not the options or the button.
    EXPECT_FALSE(find<QWidget>("editorFrame")->isEnabled());
    for (const char* name :
         {"xField", "yField", "activeCheck", "kindBox", "textField", "intervalField", "randomCheck",
          "trembleCheck", "getButton", "slotScroll"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(find<QMenu>("fileMenu")->menuAction()->isEnabled());
    EXPECT_FALSE(find<QMenu>("helpMenu")->menuAction()->isEnabled());
    EXPECT_TRUE(find<QMenu>("optionsMenu")->menuAction()->isEnabled());
    EXPECT_TRUE(start->isEnabled());

    // The third tick returns to slot 2: after the last active slot the run begins again with the
    // first.
    const struct {
        const char* number;
        const char* x;
        const char* status;
    } ticks[] = {{"2", "200", "Doing action :  2 : Left Click"},
                 {"5", "500", "Doing action :  5 : Right Click"},
                 {"2", "200", "Doing action :  2 : Left Click"}};
    for (const auto& t : ticks) {
        inspect(*mainWindow).tick();
        EXPECT_EQ(number->text(), t.number);
        EXPECT_EQ(xField->text(), t.x);
        EXPECT_EQ(status->text(), t.status);
    }
    // The pointer readout goes on during the run.
    desktop.pointer = {640, 480};
    auto* curPos = find<QLabel>("pointerLabel");
    // Nothing is called to update the label, so the test has to wait until it catches up by
    // itself.
    EXPECT_TRUE(waitFor([&] { return curPos->text() == "(640 , 480)"; }));

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_FALSE(runTimer->isActive());
    EXPECT_EQ(start->text(), "Start Automatic Movement");
    EXPECT_EQ(status->text(), "Automation stopped");
    // The panel returns to the slot that was selected before the run, not to the last one
    // performed.
    EXPECT_EQ(number->text(), "1");
    EXPECT_EQ(xField->text(), "0");
    // Showing slots 2 and 5 in the panel has written nothing into any slot.
    EXPECT_EQ(table, before);
    for (const char* name : {"editorFrame", "xField", "getButton", "slotScroll", "intervalField"})
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(find<QMenu>("fileMenu")->menuAction()->isEnabled());
    EXPECT_TRUE(find<QMenu>("helpMenu")->menuAction()->isEnabled());
}

TEST_F(Editor, TheRunTimerDrivesTheRunOnceASecond) {
    table[4].active = checkChecked;
    table[4].interval = 0;
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    auto* status = find<QLabel>("statusLabel");
    // The first step is due after about a second, so 2500 ms leaves room for a slow machine. No
    // tick is called here; only the real timer can bring this text.
    EXPECT_TRUE(waitFor([&] { return status->text().startsWith("Doing action :  4"); }, 2500));
    // Ends the run, which would otherwise still be going when the fixture is taken down.
    inspect(*mainWindow).stop();
}

TEST_F(Editor, StartWithNoActiveSlotSaysSoAndStartsNothing) {
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_EQ(find<QLabel>("statusLabel")->text(),
              "No action is active: tick Active on an action first");
    EXPECT_EQ(find<QPushButton>("startButton")->text(), "Start Automatic Movement");
    // The refusal must come before the timer is started, or an empty run would keep ticking.
    EXPECT_FALSE(find<QTimer>("runTimer")->isActive());
}

TEST_F(Editor, GetTakesThePositionOfTheNextPressAnywhere) {
    auto* get = find<QPushButton>("getButton");
    auto* status = find<QLabel>("statusLabel");
    desktop.clear();
    QTest::mouseClick(get, Qt::LeftButton);
    // Compares the whole list: exactly one request, and it carries this window's id.
    EXPECT_EQ(desktop.calls,
              std::vector<std::string>{"captureNextPress " + std::to_string(mainWindow->winId())});
    EXPECT_EQ(status->text(), "Click anywhere with any button to set the position (Esc cancels)");
    // The button is hidden while the capture waits, so it cannot be pressed a second time.
    EXPECT_FALSE(get->isVisible());
    EXPECT_TRUE(inspect(*mainWindow).capturing());

    // Set before the press, since capturedPress passes only the button and the position is read
    // from the desktop.
    desktop.pointer = {300, 400};
    // Fatal, because the next line goes through this pointer.
    ASSERT_NE(desktop.listener, nullptr);
    desktop.listener->capturedPress(MouseButton::Right);
    EXPECT_EQ(xField->text(), "300");
    EXPECT_EQ(yField->text(), "400");
    EXPECT_EQ(status->text(), "Position set to (300 , 400)");
    EXPECT_TRUE(get->isVisible());
    EXPECT_FALSE(inspect(*mainWindow).capturing());
    // Taking a position also ticks Active, so the slot takes part in the next run without another
    // click.
    EXPECT_EQ(activeCheck->checkState(), Qt::Checked);
    EXPECT_EQ(table[1].x, 300);
    EXPECT_EQ(table[1].y, 400);
    EXPECT_EQ(table[1].active, checkChecked);
    EXPECT_EQ(table[1].kind(), KindLeftClick);
    // The desktop has to be told that the capture is over; the calls around it do not matter here.
    EXPECT_NE(std::find(desktop.calls.begin(), desktop.calls.end(), "endCapture"),
              desktop.calls.end());

    // Already active: the position is stored all the same.
    QTest::mouseClick(get, Qt::LeftButton);
    // The box is already ticked and will not change this time, so storing the position cannot
    // depend on a change of the box. The negative x checks that the sign survives.
    desktop.pointer = {-20, 1000};
    desktop.listener->capturedPress(MouseButton::Left);
    EXPECT_EQ(table[1].x, -20);
    EXPECT_EQ(table[1].y, 1000);

    // A press with no capture armed does nothing.
    desktop.pointer = {1, 2};
    desktop.listener->capturedPress(MouseButton::Middle);
    // The earlier position remains; a press that was wrongly accepted would have left a 1 here.
    EXPECT_EQ(table[1].x, -20);
    EXPECT_EQ(xField->text(), "-20");
}

TEST_F(Editor, GetSaysSoWhenThePointerCannotBeTaken) {
    // Has to be set before the click, which is when the capture is requested.
    desktop.captureFails = true;
    auto* get = find<QPushButton>("getButton");
    QTest::mouseClick(get, Qt::LeftButton);
    EXPECT_EQ(find<QLabel>("statusLabel")->text(),
              "The mouse is held by another program; press Get again");
    EXPECT_TRUE(get->isVisible());
    EXPECT_FALSE(inspect(*mainWindow).capturing());
    const ActionTable before = table;
    // The failed attempt must leave no capture armed, so a press arriving later is ignored.
    desktop.listener->capturedPress(MouseButton::Left);
    EXPECT_EQ(table, before);
}

TEST_F(Editor, StayOnTopAsksTheDesktopAndSwapsTheTwoItems) {
    auto* onTop = find<QAction>("onTopItem");
    auto* notOnTop = find<QAction>("notOnTopItem");
    const std::string win = std::to_string(mainWindow->winId());
    const QPoint where = mainWindow->pos();
    desktop.clear();
    onTop->trigger();
    EXPECT_FALSE(onTop->isEnabled());
    EXPECT_TRUE(notOnTop->isEnabled());
    // QAction::trigger does nothing on a disabled action, so this works only because the first
    // item has enabled the second.
    notOnTop->trigger();
    EXPECT_TRUE(onTop->isEnabled());
    EXPECT_FALSE(notOnTop->isEnabled());
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"setStayOnTop " + win + " on",
                                                       "setStayOnTop " + win + " off"}));
    // Changing Qt's own window flags hides the window, and showing it again can move it. Asking
    // the desktop has to leave it where it was.
    EXPECT_EQ(mainWindow->pos(), where);
}

} // namespace
