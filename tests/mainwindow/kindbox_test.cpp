// The kind box with real keys and clicks: a typed name is handled the same way on every
// path out of the box, whichever entry the box held before, and the open list highlights
// the entry shown.
#include <functional>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "realwindow.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

struct KindBoxTest : RealWindow {
    QComboBox* box() { return find<QComboBox>("kindBox"); }
    void typeName(const std::string& name) { typeInto(box()->lineEdit(), name); }
};

// What the box held before the name was typed over "Left Click" in slot 1.
struct Before {
    const char* what;
    std::function<void(KindBoxTest&)> arrange;
};

// A way out of the box, and what it does with a typed name: stored as typed or not at all,
// and whether a run starts.
struct Path {
    const char* what;
    std::function<void(KindBoxTest&)> leave;
    bool stored;
    bool runs;
};

TEST_F(KindBoxTest, ATypedNameIsHandledAlikeOnEveryPathWhateverTheBoxHeldBefore) {
    const Before befores[] = {
        {"nothing picked", [](KindBoxTest&) {}},
        // The box's own entry is Write text, while slot 1 shows Left Click.
        {"Write text picked in slot 2",
         [](KindBoxTest& t) {
             auto* scroll = t.find<QScrollBar>("slotScroll");
             scroll->setValue(scroll->value() - 1);
             pickFromList(*t.box(), "Write text");
             scroll->setValue(scroll->value() + 1);
         }},
        {"Middle Double Click picked and Left Click picked again",
         [](KindBoxTest& t) {
             pickFromList(*t.box(), "Middle Double Click");
             pickFromList(*t.box(), "Left Click");
         }},
    };
    const Path paths[] = {
        {"Return", [](KindBoxTest& t) { t.input.tap(XK_Return); }, false, false},
        {"Tab",
         [](KindBoxTest& t) {
             t.input.tap(XK_Tab);
             ASSERT_TRUE(waitFor([&] { return !t.box()->lineEdit()->hasFocus(); }));
         },
         false, false},
        {"a click into X",
         [](KindBoxTest& t) {
             t.clickOn(t.find<QLineEdit>("xField"));
             ASSERT_TRUE(waitFor([&] { return t.find<QLineEdit>("xField")->hasFocus(); }));
         },
         true, false},
        {"a click on Start",
         [](KindBoxTest& t) {
             t.clickOn(t.find<QPushButton>("startButton"));
             ASSERT_TRUE(waitFor([&] { return inspect(*t.mainWindow).running(); }));
         },
         true, true},
        {"F6",
         [](KindBoxTest& t) {
             ASSERT_TRUE(t.mainWindow->hotkeyHeld());
             t.input.tap(XK_F6);
             ASSERT_TRUE(waitFor([&] { return inspect(*t.mainWindow).running(); }));
         },
         true, true},
    };
    for (const Path& path : paths) {
        for (const Before& before : befores) {
            SCOPED_TRACE(std::string(path.what) + ", " + before.what);
            reopen();
            activateHiddenSlot();
            before.arrange(*this);
            ASSERT_EQ(box()->currentText(), "Left Click");
            const ActionTable untouched = table;
            typeName("Write text");
            path.leave(*this);
            QTest::qWait(100);

            // A typed name never switches the layout, whether stored or not.
            EXPECT_FALSE(find<QLineEdit>("textField")->isVisible());
            EXPECT_EQ(find<QGroupBox>("kindFrame")->title(), "What to do ? ");
            EXPECT_EQ(inspect(*mainWindow).running(), path.runs);
            EXPECT_EQ(box()->currentText(), "Write text");
            if (path.stored) {
                EXPECT_EQ(table[1].kindName(), "Write text");
                EXPECT_EQ(table[1].kind(), KindWriteText);
            } else {
                EXPECT_EQ(table, untouched);
            }
        }
    }
}

TEST_F(KindBoxTest, TheOpenListHighlightsTheEntryShown) {
    const struct {
        const char* what;
        std::function<void(KindBoxTest&)> arrange;
        const char* highlighted; // nullptr: the text names no entry
    } cases[] = {
        {"a slot shown after a pick in another",
         [](KindBoxTest& t) {
             pickFromList(*t.box(), "Middle Double Click");
             auto* scroll = t.find<QScrollBar>("slotScroll");
             scroll->setValue(scroll->value() - 1);
         },
         "Left Click"},
        {"a name typed by hand", [](KindBoxTest& t) { t.typeName("Right Click"); }, "Right Click"},
        {"a name of no entry", [](KindBoxTest& t) { t.typeName("Right"); }, nullptr},
        {"a name in other letters", [](KindBoxTest& t) { t.typeName("right click"); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopen();
        c.arrange(*this);
        const ActionTable before = table;
        // The arrow opens the list, as a user opens it.
        const QPoint arrow = box()->mapToGlobal(QPoint(box()->width() - 6, box()->height() / 2));
        input.click(arrow.x(), arrow.y());
        QAbstractItemView* list = box()->view();
        ASSERT_TRUE(waitFor([list] { return list->isVisible(); }));
        const QModelIndex current = list->currentIndex();
        if (c.highlighted) {
            ASSERT_TRUE(current.isValid());
            EXPECT_EQ(current.data().toString(), c.highlighted);
            EXPECT_TRUE(list->selectionModel()->isSelected(current));
        } else {
            EXPECT_FALSE(current.isValid()) << current.data().toString().toStdString();
            EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
        }
        // Closing the list without a choice changes nothing.
        input.tap(XK_Escape);
        ASSERT_TRUE(waitFor([list] { return !list->isVisible(); }));
        EXPECT_EQ(table, before);
    }
}

} // namespace
