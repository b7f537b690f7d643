// What the user typed is what runs and what is saved: values typed into the editor and not
// yet stored go into the table when a run starts, when File>Save begins and when Get is
// pressed, as if the user had clicked into another field first. Real keys and clicks.
#include <functional>

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include "actionfile/actionfile.h"
#include "realwindow.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

struct Typed : RealWindow {
    QTemporaryDir dir;
    int saves = 0;
};

// A field typed into, and where its value lands in slot 1.
struct Field {
    const char* what;
    std::function<void(Typed&)> type;
    std::function<bool(const ActionTable&)> stored;
};

// A moment after the typing, and whether it stores what was typed.
struct Moment {
    const char* what;
    // Does it; returns the table as the moment left it (for Save: as the file holds it).
    std::function<ActionTable(Typed&)> happen;
    bool stores;
};

TEST_F(Typed, TypedValuesAreStoredBeforeARunASaveAndGetAndAtNoOtherMoment) {
    const Field fields[] = {
        {"X", [](Typed& t) { t.typeInto(t.find<QLineEdit>("xField"), "123"); },
         [](const ActionTable& a) { return a[1].x == 123; }},
        {"Y", [](Typed& t) { t.typeInto(t.find<QLineEdit>("yField"), "-45"); },
         [](const ActionTable& a) { return a[1].y == -45; }},
        {"the text",
         [](Typed& t) {
             pickFromList(*t.find<QComboBox>("kindBox"), "Write text");
             t.typeInto(t.find<QLineEdit>("textField"), "Hello, World!");
         },
         [](const ActionTable& a) { return a[1].text == "Hello, World!"; }},
        {"the kind",
         [](Typed& t) { t.typeInto(t.find<QComboBox>("kindBox")->lineEdit(), "Right Click"); },
         [](const ActionTable& a) {
             return a[1].kindName() == "Right Click" && a[1].kind() == KindRightClick;
         }},
    };
    const Moment moments[] = {
        {"a click on Start",
         [](Typed& t) {
             t.clickOn(t.find<QPushButton>("startButton"));
             EXPECT_TRUE(waitFor([&] { return inspect(*t.mainWindow).running(); }));
             return t.table;
         },
         true},
        {"F6",
         [](Typed& t) {
             EXPECT_TRUE(t.mainWindow->hotkeyHeld());
             t.input.tap(XK_F6);
             EXPECT_TRUE(waitFor([&] { return inspect(*t.mainWindow).running(); }));
             return t.table;
         },
         true},
        {"File>Save",
         [](Typed& t) {
             const QString name = t.dir.filePath(QStringLiteral("typed%1.vtl").arg(++t.saves));
             const auto answer = onNextModal<QFileDialog>(
                 [name](QFileDialog& dialog) { chooseFile(dialog, name); });
             // Alt+F opens the File menu, S its Save item.
             const KeyCode alt = XKeysymToKeycode(t.input.display(), XK_Alt_L);
             XTestFakeKeyEvent(t.input.display(), alt, True, CurrentTime);
             t.input.tap(XK_f);
             XTestFakeKeyEvent(t.input.display(), alt, False, CurrentTime);
             XFlush(t.input.display());
             // The item key goes to the menu only once it is open.
             EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
             t.input.tap(XK_s);
             EXPECT_TRUE(waitFor([&] { return QFile::exists(name); }));
             QTest::qWait(100);
             ActionTable saved;
             EXPECT_EQ(loadActions(saved, name.toStdString()), LoadOutcome::Loaded);
             return saved;
         },
         true},
        {"Get",
         [](Typed& t) {
             t.clickOn(t.find<QPushButton>("getButton"));
             EXPECT_TRUE(waitFor([&] { return inspect(*t.mainWindow).capturing(); }));
             ActionTable armed = t.table;
             t.input.click(5, 5); // ends the capture
             EXPECT_TRUE(waitFor([&] { return !inspect(*t.mainWindow).capturing(); }));
             return armed;
         },
         true},
        // Leaving the field by the keyboard stores nothing, as before.
        {"Tab",
         [](Typed& t) {
             t.input.tap(XK_Tab);
             QTest::qWait(100);
             return t.table;
         },
         false},
    };
    for (const Moment& moment : moments) {
        for (const Field& field : fields) {
            SCOPED_TRACE(std::string(field.what) + " typed, then " + moment.what);
            reopen();
            activateHiddenSlot();
            field.type(*this);
            ASSERT_FALSE(field.stored(table)) << "typing alone stored it";
            const ActionTable after = moment.happen(*this);
            EXPECT_EQ(field.stored(after), moment.stores) << ::testing::PrintToString(after);
        }
    }
}

} // namespace
