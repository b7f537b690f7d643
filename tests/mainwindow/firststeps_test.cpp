// The first steps a user takes, with real keys and clicks through XTest: a Get taken back
// with Esc or F6, the status line confirming a position, a save and a load, a Start with
// nothing to do, a kind name that names no kind, and number fields that keep to what is used.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTemporaryDir>

#include "mainwindow/statecheckbox.h"
#include "realwindow.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

struct FirstSteps : RealWindow {
    QLabel* status() { return find<QLabel>("statusLabel"); }
    QPushButton* getButton() { return find<QPushButton>("getButton"); }

    // A real click on Get, which arms the capture.
    void armGet() {
        clickOn(getButton());
        ASSERT_TRUE(waitFor([this] { return inspect(*mainWindow).capturing(); }));
        EXPECT_EQ(status()->text(),
                  "Click anywhere with any button to set the position (Esc cancels)");
    }
    // The field cleared with Ctrl+A and the text typed over it, key by key, whatever the
    // field makes of each key.
    void typeOver(QLineEdit* field, const std::string& text) {
        clickOn(field);
        ASSERT_TRUE(waitFor([field] { return field->hasFocus(); }));
        input.control(XK_a);
        input.type(text);
        QTest::qWait(150);
    }
    // Alt+F, then the item's key: the File menu as a user opens it.
    void fileMenu(KeySym item) {
        mainWindow->activateWindow();
        ASSERT_TRUE(waitFor([this] { return QApplication::activeWindow() == mainWindow.get(); }));
        const KeyCode alt = XKeysymToKeycode(input.display(), XK_Alt_L);
        XTestFakeKeyEvent(input.display(), alt, True, CurrentTime);
        input.tap(XK_f);
        XTestFakeKeyEvent(input.display(), alt, False, CurrentTime);
        XFlush(input.display());
        ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        input.tap(item);
    }
    // File>Save or File>Load, with the name typed into the dialog's own name field and
    // Return; done once the dialog has closed.
    void throughFileDialog(KeySym item, const std::string& path) {
        bool closed = false;
        // The dialog runs a loop of its own: its keys are typed from inside it.
        const auto answer = onNextModal<QFileDialog>([&](QFileDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            clickOn(field);
            ASSERT_TRUE(waitFor([field] { return field->hasFocus(); }));
            input.control(XK_a);
            input.type(path);
            ASSERT_TRUE(waitFor([&] { return field->text().toStdString() == path; }));
            input.tap(XK_Return);
            closed = waitFor([&] { return !dialog.isVisible(); });
        });
        fileMenu(item);
        ASSERT_TRUE(waitFor([&] { return closed; }));
        QTest::qWait(100);
    }
};

TEST_F(FirstSteps, EscOrF6TakesBackAnArmedGetAndChangesNothing) {
    ASSERT_TRUE(mainWindow->hotkeyHeld());
    const ActionTable before = table;
    const struct {
        const char* what;
        KeySym key;
    } cancels[] = {{"Esc", XK_Escape}, {"F6", XK_F6}};
    for (const auto& cancel : cancels) {
        SCOPED_TRACE(cancel.what);
        armGet();
        input.tap(cancel.key);
        ASSERT_TRUE(waitFor([this] { return !inspect(*mainWindow).capturing(); }));
        EXPECT_EQ(status()->text(), "Get cancelled");
        EXPECT_TRUE(getButton()->isVisible());
        EXPECT_FALSE(inspect(*mainWindow).running()); // F6 took back the Get, it started nothing
        // The next press is an ordinary one again: it sets no position.
        input.click(640, 700);
        QTest::qWait(150);
        EXPECT_EQ(table, before);
        EXPECT_EQ(find<QLineEdit>("xField")->text(), "0");
        EXPECT_EQ(find<StateCheckBox>("activeCheck")->checkState(), Qt::Unchecked);
    }
}

TEST_F(FirstSteps, TheStatusLineConfirmsAPositionASaveAndALoad) {
    armGet();
    input.click(612, 734);
    ASSERT_TRUE(waitFor([this] { return !inspect(*mainWindow).capturing(); }));
    EXPECT_EQ(status()->text(), "Position set to (612 , 734)");
    EXPECT_EQ(table[1].x, 612);
    EXPECT_EQ(table[1].y, 734);

    QTemporaryDir dir;
    // Typed without an extension: saved as set1.vtl, which Load then lists.
    throughFileDialog(XK_s, dir.filePath(QStringLiteral("set1")).toStdString());
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("set1.vtl"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("set1"))));
    EXPECT_EQ(status()->text(), "Saved to set1.vtl");

    table[1].x = 5;
    throughFileDialog(XK_l, dir.filePath(QStringLiteral("set1.vtl")).toStdString());
    EXPECT_EQ(status()->text(), "Loaded set1.vtl");
    EXPECT_EQ(table[1].x, 612);
    EXPECT_EQ(find<QLineEdit>("xField")->text(), "612");
}

TEST_F(FirstSteps, StartWithNothingActiveSaysWhatToDo) {
    clickOn(find<QPushButton>("startButton"));
    ASSERT_TRUE(waitFor([this] {
        return status()->text() == "No action is active: tick Active on an action first";
    }));
    QTest::qWait(1200); // no run that would stop itself a second later
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_EQ(status()->text(), "No action is active: tick Active on an action first");
}

TEST_F(FirstSteps, AKindNameThatNamesNoKindIsMarkedAndNamedAtStart) {
    auto* kindBox = find<QComboBox>("kindBox");
    const QColor plain = kindBox->lineEdit()->palette().color(QPalette::Text);
    const QString tip = kindBox->toolTip();
    typeInto(kindBox->lineEdit(), "Left Clik");
    EXPECT_NE(kindBox->lineEdit()->palette().color(QPalette::Text), plain);
    EXPECT_EQ(kindBox->toolTip(), "\"Left Clik\" is not an action kind: it does nothing");

    clickOn(find<StateCheckBox>("activeCheck"));
    ASSERT_TRUE(waitFor([this] { return table[1].active == checkChecked; }));
    clickOn(find<QPushButton>("startButton"));
    ASSERT_TRUE(waitFor([this] { return inspect(*mainWindow).running(); }));
    EXPECT_EQ(status()->text(), "Action 1: \"Left Clik\" is not an action kind: it does nothing");
    EXPECT_EQ(table[1].kindName(), "Left Clik"); // what was typed is what is stored
    input.tap(XK_F6);
    ASSERT_TRUE(waitFor([this] { return !inspect(*mainWindow).running(); }));

    typeInto(kindBox->lineEdit(), "Left Click");
    EXPECT_EQ(kindBox->lineEdit()->palette().color(QPalette::Text), plain);
    EXPECT_EQ(kindBox->toolTip(), tip);
}

TEST_F(FirstSteps, NumberFieldsRefuseWhatCouldNotBeStoredOrWaited) {
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
        std::int32_t Slot::*stored;
        std::int32_t value;
    } cases[] = {
        {"xField", "99999999999", "999999999", &Slot::x, 999999999},
        {"xField", "2147483647", "2147483647", &Slot::x, 2147483647},
        {"yField", "-2147483649", "-214748364", &Slot::y, -214748364},
        {"intervalField", "99999", "9999", &Slot::interval, 9999},
        {"intervalField", "32767", "32767", &Slot::interval, 32767},
        {"intervalField", "-5", "-", &Slot::interval, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        auto* field = find<QLineEdit>(c.field);
        typeOver(field, c.typed);
        EXPECT_EQ(field->text().toStdString(), c.shown);
        clickOn(find<QLineEdit>(c.field == std::string("xField") ? "yField" : "xField")); // stores
        ASSERT_TRUE(waitFor([&] { return table[1].*c.stored == c.value; })) << table[1].*c.stored;
        inspect(*mainWindow).showSlot(1);
        EXPECT_EQ(field->text().toStdString(), std::to_string(c.value));
    }
}

} // namespace
