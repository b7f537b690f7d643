// The Options menu's step length and stop condition, through their dialogs, and runs that
// keep to them.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "windowfixture.h"
#include "windowinspector.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

struct RunOptionsTest : WindowTest {
    QLabel* status() { return find<QLabel>("statusLabel"); }
    void oneClickingSlot() {
        table[1].active = 1;
        table[1].setKind("Left Click");
        table[1].interval = 0;
        inspect(*mainWindow).showSlot(1);
    }
    void pressOk(QDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    // Types into a field as a user does: all of it selected, then the keys.
    static void typeInto(QWidget& field, const QString& text) {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, text);
    }
};

} // namespace

TEST_F(RunOptionsTest, AStepOfTenMillisecondsClicksAHundredTimesASecond) {
    const auto answer = onNextModal<QDialog>([&](QDialog& dialog) {
        auto* field = dialog.findChild<QSpinBox*>(QStringLiteral("stepField"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->value(), 1000);
        typeInto(*field, QStringLiteral("10"));
        pressOk(dialog);
    });
    find<QAction>("stepLengthItem")->trigger();
    EXPECT_EQ(table.options.stepMs, 10);
    EXPECT_EQ(status()->text(), "Step length 10 ms");

    oneClickingSlot();
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    EXPECT_FALSE(find<QAction>("stepLengthItem")->isEnabled());
    QTest::qWait(500);
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    // Half a second at 100 steps a second; a loaded machine may skip some, never add one.
    EXPECT_GE(desktop.counts.clicks[0], 20u);
    EXPECT_LE(desktop.counts.clicks[0], 51u);
    EXPECT_TRUE(find<QAction>("stepLengthItem")->isEnabled());
}

TEST_F(RunOptionsTest, RoundsEndTheRunAndATimeThatDoesNotReadIsSaidSo) {
    const auto answer = onNextModal<QDialog>([&](QDialog& dialog) {
        auto* rounds = dialog.findChild<QSpinBox*>(QStringLiteral("roundsField"));
        auto* time = dialog.findChild<QLineEdit*>(QStringLiteral("timeField"));
        auto* problem = dialog.findChild<QLabel*>(QStringLiteral("problemLabel"));
        ASSERT_TRUE(rounds && time && problem);
        typeInto(*rounds, QStringLiteral("3"));
        typeInto(*time, QStringLiteral("90"));
        pressOk(dialog);
        EXPECT_TRUE(dialog.isVisible()) << "a time without its unit was taken";
        EXPECT_TRUE(problem->isVisible());
        EXPECT_EQ(problem->text(), "\"90\" is no time from 1s to 100h.");
        typeInto(*time, QStringLiteral("1h30m"));
        pressOk(dialog);
        EXPECT_FALSE(dialog.isVisible());
    });
    find<QAction>("stopConditionItem")->trigger();
    EXPECT_EQ(table.options.stop, (StopCondition{3, 5400}));
    EXPECT_EQ(status()->text(), "A run stops after 3 rounds or 1 h 30 min");

    table.options.stepMs = 20;
    oneClickingSlot();
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !inspect(*mainWindow).running(); }));
    EXPECT_EQ(desktop.counts.clicks[0], 3u);
    EXPECT_EQ(status()->text(), "Automation stopped after 3 rounds");
    EXPECT_EQ(find<QPushButton>("startButton")->text(), "Start Automatic Movement");
}

TEST_F(RunOptionsTest, CancelChangesNothing) {
    table.options.stop = {2, 0};
    const auto answer = onNextModal<QDialog>([&](QDialog& dialog) {
        typeInto(*dialog.findChild<QSpinBox*>(QStringLiteral("roundsField")), QStringLiteral("9"));
        dialog.reject();
    });
    find<QAction>("stopConditionItem")->trigger();
    EXPECT_EQ(table.options.stop, (StopCondition{2, 0}));
}

TEST_F(RunOptionsTest, AtThePointerHidesGetAndTheRunClicksWhereThePointerIs) {
    auto* check = find<QCheckBox>("atPointerCheck");
    auto* get = find<QPushButton>("getButton");
    oneClickingSlot();
    EXPECT_TRUE(get->isVisible());
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_TRUE(table.options.atPointer[1]);
    EXPECT_FALSE(get->isVisible());
    // Another slot has its own choice, and the first keeps it.
    find<QScrollBar>("slotScroll")->setValue(nbActions - 2);
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(get->isVisible());
    find<QScrollBar>("slotScroll")->setValue(nbActions - 1);
    EXPECT_TRUE(check->isChecked());

    desktop.pointer = {123, 45};
    desktop.clear();
    inspect(*mainWindow).start();
    EXPECT_FALSE(check->isEnabled());
    inspect(*mainWindow).tick();
    inspect(*mainWindow).stop();
    EXPECT_EQ(desktop.effects(), (std::vector<std::string>{"click left"}));
}
