// What a screen reader and speech input find for each control is what the screen shows: a
// control with a caption of its own is named by that caption, the explanation is its
// description and its hover tip, and the start button's name follows its caption, announced
// as it changes. Runs with the accessibility bus up (with-accessibility-bus.sh).
#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QPushButton>

#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testsupport;

namespace {

QAccessibleInterface* accessible(QWidget& w) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&w);
    EXPECT_NE(found, nullptr) << w.objectName().toStdString();
    return found;
}

QString said(QWidget& w, QAccessible::Text which) {
    QAccessibleInterface* a = accessible(w);
    return a ? a->text(which) : QString();
}

// The caption as the screen shows it: no mnemonic marks, runs of blanks as one.
QString shown(const QString& caption) {
    QString text = caption;
    text.remove(u'&');
    return text.simplified();
}

using LabelInName = WindowTest;

TEST_F(LabelInName, CaptionedControlsAreNamedByTheirCaptionAndExplainedBeside) {
    ASSERT_TRUE(waitfor([] { return QAccessible::isActive(); }, 10000))
        << "accessibility did not come up; run under with-accessibility-bus.sh";
    const struct {
        const char* control;
        const char* name;
        const char* explanation;
    } cases[] = {
        {"getbutton", "Get", "Pick a position: click anywhere on the screen"},
        {"startbutton", "Start Automatic Movement", "Start or stop the run"},
        {"Frame1", "Action Edit Frame", "Action editor"},
        {"Frame3", "Action nb. / Active / Mouse Position",
         "Action number, active state and position"},
        {"Frame4", "What to do ?", "Action and its text"},
        {"Frame5", "Interval (secs) / Random / Tremble", "Wait after the action"},
        {"Frame2", "Current Mouse Position / Status", "Pointer position and status"},
    };
    for (const auto& c : cases) {
        QWidget* w = find<QWidget>(c.control);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(shown(said(*w, QAccessible::Name)), c.name) << c.control;
        EXPECT_EQ(said(*w, QAccessible::Description), c.explanation) << c.control;
        EXPECT_TRUE(w->toolTip().startsWith(QString::fromLatin1(c.explanation)))
            << c.control << ": " << w->toolTip().toStdString();
    }
    // Controls without a caption of their own keep their names.
    const struct {
        const char* control;
        const char* name;
    } uncaptioned[] = {{"activecheck", "Active"},
                       {"randomcheck", "Random wait between 1 and the interval"},
                       {"tremblecheck", "Tremble the pointer while waiting"},
                       {"xpos", "X position"},
                       {"ypos", "Y position"},
                       {"tijdveld", "Interval in seconds"},
                       {"tekstveld", "Text to type"},
                       {"possibilities", "What to do"}};
    for (const auto& u : uncaptioned)
        EXPECT_EQ(said(*find<QWidget>(u.control), QAccessible::Name), u.name) << u.control;
}

// Whatever caption a button or frame shows now, its name begins with it.
TEST_F(LabelInName, EveryShownCaptionStartsItsControlsName) {
    auto check = [this] {
        for (QWidget* w : mainwindow->findChildren<QWidget*>()) {
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                caption = b->text();
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                caption = g->title();
            if (shown(caption).isEmpty())
                continue;
            EXPECT_TRUE(shown(said(*w, QAccessible::Name)).startsWith(shown(caption)))
                << w->objectName().toStdString() << " shows \"" << caption.toStdString()
                << "\" but is named \"" << said(*w, QAccessible::Name).toStdString() << '"';
        }
    };
    check();
    mainwindow->dorun();
    check();
    mainwindow->dostop();
    pickfromlist(*find<QComboBox>("possibilities"), "Write text");
    check();
}

std::vector<std::pair<QObject*, QString>>* namechanges = nullptr;
void recordnames(QAccessibleEvent* event) {
    if (namechanges && event->type() == QAccessible::NameChanged) {
        QAccessibleInterface* a = event->accessibleInterface();
        namechanges->emplace_back(event->object(), a ? a->text(QAccessible::Name) : QString());
    }
}

TEST_F(LabelInName, TheStartButtonsNameFollowsItsCaptionAndTheChangeIsAnnounced) {
    ASSERT_TRUE(waitfor([] { return QAccessible::isActive(); }, 10000))
        << "accessibility did not come up; run under with-accessibility-bus.sh";
    auto* start = find<QPushButton>("startbutton");
    std::vector<std::pair<QObject*, QString>> seen;
    namechanges = &seen;
    const auto previous = QAccessible::installUpdateHandler(recordnames);
    QTest::mouseClick(start, Qt::LeftButton);
    const QString running = said(*start, QAccessible::Name);
    QTest::mouseClick(start, Qt::LeftButton);
    const QString stopped = said(*start, QAccessible::Name);
    QAccessible::installUpdateHandler(previous);
    namechanges = nullptr;

    EXPECT_EQ(running, "Stop Automatic Movement");
    EXPECT_EQ(stopped, "Start Automatic Movement");
    std::vector<QString> announced;
    for (const auto& [object, name] : seen)
        if (object == start)
            announced.push_back(name);
    EXPECT_EQ(announced,
              (std::vector<QString>{"Stop Automatic Movement", "Start Automatic Movement"}));
}

// A run shows every action it performs; a screen reader hears of the kind frame's name only
// when its title changes, not once per action.
TEST_F(LabelInName, TheKindFramesNameIsAnnouncedOnlyWhenItsTitleChanges) {
    ASSERT_TRUE(waitfor([] { return QAccessible::isActive(); }, 10000))
        << "accessibility did not come up; run under with-accessibility-bus.sh";
    auto* kindframe = find<QGroupBox>("Frame4");
    std::vector<std::pair<QObject*, QString>> seen;
    namechanges = &seen;
    const auto previous = QAccessible::installUpdateHandler(recordnames);
    auto announced = [&] {
        std::vector<QString> names;
        for (const auto& [object, name] : seen)
            if (object == kindframe)
                names.push_back(shown(name));
        seen.clear();
        return names;
    };
    auto showagain = [&] {
        for (int i = 0; i < 3; ++i)
            mainwindow->showslot(mainwindow->selectedslot());
    };
    showagain();
    const std::vector<QString> sameplain = announced();
    pickfromlist(*find<QComboBox>("possibilities"), "Write text");
    const std::vector<QString> picked = announced();
    showagain();
    const std::vector<QString> samewrite = announced();
    QAccessible::installUpdateHandler(previous);
    namechanges = nullptr;

    EXPECT_TRUE(sameplain.empty()) << sameplain.size();
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(picked.back(), "What to do ? / Text");
    EXPECT_TRUE(samewrite.empty()) << samewrite.size();
}

} // namespace
