// What a screen reader hears and a hover shows for every control of the main window, read
// through Qt's accessibility interfaces as assistive technology reads them.
#include <map>

#include <QAccessible>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

#include "windowfixture.h"

namespace vantorello::testSupport {
namespace {

QAccessibleInterface* accessible(QWidget& w) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&w);
    EXPECT_NE(found, nullptr) << w.objectName().toStdString();
    return found;
}

QString spoken(QWidget& w, QAccessible::Text which = QAccessible::Name) {
    QAccessibleInterface* a = accessible(w);
    return a ? a->text(which) : QString();
}

struct Described {
    const char* control;
    const char* name;
    bool tooltip; // the caption does not say it, so the name shows on hover too
};

// Controls named by their own caption; what they do is their description and their tip.
struct Captioned {
    const char* control;
    const char* explanation;
};

const Described described[] = {
    {"actionNumber", "Action number", true},
    {"slotScroll", "Choose the action", true},
    {"activeCheck", "Active", true},
    {"xField", "X position", true},
    {"yField", "Y position", true},
    {"kindBox", "What to do", true},
    {"textField", "Text to type", true},
    {"intervalField", "Interval in seconds", true},
    {"randomCheck", "Random wait between 1 and the interval", true},
    {"trembleCheck", "Tremble the pointer while waiting", true},
    {"pointerLabel", "Pointer position", true},
    {"statusLabel", "Status", false},
};

const Captioned captioned[] = {
    {"getButton", "Pick a position: click anywhere on the screen"},
    {"atPointerCheck", "Click or type wherever the pointer is, not at the position"},
    {"startButton", "Start or stop the run"},
    {"editorFrame", "Action editor"},
    {"positionFrame", "Action number, active state and position"},
    {"kindFrame", "Action and its text"},
    {"waitFrame", "Wait after the action"},
    {"statusFrame", "Pointer position and status"},
};

using MainWindowAccessibility = WindowTest;

TEST_F(MainWindowAccessibility, EveryControlIsAnnouncedByWhatItHolds) {
    for (const Described& d : described) {
        QWidget* w = find<QWidget>(d.control);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(spoken(*w), d.name) << d.control;
        if (d.tooltip) {
            EXPECT_EQ(w->toolTip(), d.name) << d.control;
        }
    }
    for (const Captioned& c : captioned) {
        QWidget* w = find<QWidget>(c.control);
        ASSERT_NE(w, nullptr);
        QString caption = w->property(qobject_cast<QGroupBox*>(w) ? "title" : "text").toString();
        EXPECT_EQ(spoken(*w), caption.remove(u'&')) << c.control;
        EXPECT_EQ(spoken(*w, QAccessible::Description), c.explanation) << c.control;
        EXPECT_TRUE(w->toolTip().startsWith(QString::fromLatin1(c.explanation))) << c.control;
    }
    EXPECT_EQ(find<QWidget>("startButton")->toolTip(),
              "Start or stop the run\nF6 starts and stops from any window");
}

// Inside a frame an unnamed control would be announced by the frame's title; and two
// controls of one name cannot be told apart by ear.
TEST_F(MainWindowAccessibility, NoTwoControlsShareAName) {
    std::map<QString, QString> owner;
    for (QWidget* w : mainWindow->findChildren<QWidget*>()) {
        const QString name = spoken(*w);
        if (name.isEmpty())
            continue;
        const auto [at, fresh] = owner.emplace(name, w->objectName());
        EXPECT_TRUE(fresh) << w->objectName().toStdString() << " and " << at->second.toStdString()
                           << " are both \"" << name.toStdString() << '"';
    }
    // A frame's title names the frame and no control inside it.
    for (const char* frame :
         {"editorFrame", "statusFrame", "positionFrame", "kindFrame", "waitFrame"}) {
        const auto at = owner.find(find<QGroupBox>(frame)->title());
        if (at != owner.end()) {
            EXPECT_EQ(at->second, frame);
        }
    }
}

// A named label still gives what it shows: as its value and as its readable text.
TEST_F(MainWindowAccessibility, LabelsReadWhatTheyShowUnderTheirName) {
    mainWindow->setStatus("Doing action :  1 : Left Click");
    auto* status = find<QLabel>("statusLabel");
    QAccessibleInterface* a = accessible(*status);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StaticText);
    EXPECT_EQ(a->text(QAccessible::Name), "Status");
    EXPECT_EQ(a->text(QAccessible::Value), "Doing action :  1 : Left Click");
    QAccessibleTextInterface* text = a->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "Doing action :  1 : Left Click");
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(3, QAccessible::WordBoundary, &start, &end), "Doing");
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    EXPECT_TRUE(a->state().readOnly);

    mainWindow->setStatus("Automation stopped");
    EXPECT_EQ(a->text(QAccessible::Value), "Automation stopped");
    EXPECT_EQ(text->characterCount(), QString("Automation stopped").size());

    auto* number = find<QLabel>("actionNumber");
    EXPECT_EQ(spoken(*number, QAccessible::Value), number->text());
    EXPECT_EQ(spoken(*number, QAccessible::Value), "1");
    auto* pointer = find<QLabel>("pointerLabel");
    ASSERT_TRUE(waitFor([pointer] { return !pointer->text().isEmpty(); }));
    EXPECT_EQ(spoken(*pointer, QAccessible::Value), pointer->text());
}

// The combo box is announced by its name too; what it holds stays its value and it still
// opens its list for a screen reader.
TEST_F(MainWindowAccessibility, WhatToDoKeepsItsTextAndItsList) {
    auto* box = find<QComboBox>("kindBox");
    pickFromList(*box, "Write text");
    QAccessibleInterface* a = accessible(*box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ComboBox);
    EXPECT_EQ(a->text(QAccessible::Name), "What to do");
    EXPECT_EQ(a->text(QAccessible::Value), "Write text");
    EXPECT_TRUE(a->state().editable);
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->object(), static_cast<QObject*>(box->view()));
    EXPECT_EQ(a->child(1)->object(), static_cast<QObject*>(box->lineEdit()));
    EXPECT_EQ(a->indexOfChild(a->child(1)), 1);

    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(waitFor([box] { return box->view()->isVisible(); }));
    EXPECT_TRUE(a->state().expanded);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(waitFor([box] { return !box->view()->isVisible(); }));
    EXPECT_EQ(a->text(QAccessible::Value), "Write text");
}

// The hover help a toolkit shows on a tool-tip event, for each kind of control.
TEST_F(MainWindowAccessibility, HoverShowsTheTip) {
    for (const char* control :
         {"activeCheck", "slotScroll", "getButton", "intervalField", "startButton"}) {
        QWidget* w = find<QWidget>(control);
        const QPoint at = w->rect().center();
        QHelpEvent hover(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &hover);
        EXPECT_TRUE(waitFor([] { return QToolTip::isVisible(); })) << control;
        EXPECT_EQ(QToolTip::text(), w->toolTip()) << control;
        QToolTip::hideText();
        EXPECT_TRUE(waitFor([] { return !QToolTip::isVisible(); })) << control;
    }
}

} // namespace
} // namespace vantorello::testSupport
