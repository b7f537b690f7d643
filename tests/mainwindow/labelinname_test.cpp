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
using namespace vantorello::testSupport;

namespace {

// Compares the accessible names and descriptions Qt gives for the main window's controls with the
// captions, titles and tooltips the widgets hold. said() asks for a text through accessible(), and
// shown() brings captions to the form seen on screen, so the two can be compared. Two tests read
// the state as it stands; the other two also install recordNames() as Qt's update handler and
// gather name changes through nameChanges. That pointer has to lead to a live vector or be null
// while the handler is installed.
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
    // simplified() also trims the ends and turns line breaks into blanks: "&Start\nAutomatic
    // Movement" comes out as "Start Automatic Movement".
    text.remove(u'&');
    return text.simplified();
}

using LabelInName = WindowTest;

TEST_F(LabelInName, CaptionedControlsAreNamedByTheirCaptionAndExplainedBeside) {
    ASSERT_TRUE(waitFor([] { return QAccessible::isActive(); }, 10000))
        << "accessibility did not come up; run under with-accessibility-bus.sh";
    const struct {
        const char* control;
        const char* name;
        const char* explanation;
    } cases[] = {
        {"getButton", "Get", "Pick a position: click anywhere on the screen"},
        {"startButton", "Start Automatic Movement", "Start or stop the run"},
        {"editorFrame", "Action Edit Frame", "Action editor"},
        {"positionFrame", "Action nb. / Active / Mouse Position",
         "Action number, active state and position"},
        {"kindFrame", "What to do ?", "Action and its text"},
        {"waitFrame", "Interval (secs) / Random / Tremble", "Wait after the action"},
        {"statusFrame", "Current Mouse Position / Status", "Pointer position and status"},
    };
    for (const auto& c : cases) {
        QWidget* w = find<QWidget>(c.control);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(shown(said(*w, QAccessible::Name)), c.name) << c.control;
        EXPECT_EQ(said(*w, QAccessible::Description), c.explanation) << c.control;
        // The description must match exactly, but the tooltip only has to begin with the
        // explanation, so it may carry more text after it.
        EXPECT_TRUE(w->toolTip().startsWith(QString::fromLatin1(c.explanation)))
            << c.control << ": " << w->toolTip().toStdString();
    }
    // Controls without a caption of their own keep their names.
    const struct {
        const char* control;
        const char* name;
    } uncaptioned[] = {{"activeCheck", "Active"},
                       {"randomCheck", "Random wait between 1 and the interval"},
                       {"trembleCheck", "Tremble the pointer while waiting"},
                       {"xField", "X position"},
                       {"yField", "Y position"},
                       {"intervalField", "Interval in seconds"},
                       {"textField", "Text to type"},
                       {"kindBox", "What to do"}};
    for (const auto& u : uncaptioned)
        EXPECT_EQ(said(*find<QWidget>(u.control), QAccessible::Name), u.name) << u.control;
}

// Whatever caption a button or frame shows now, its name begins with it.
TEST_F(LabelInName, EveryShownCaptionStartsItsControlsName) {
    auto check = [this] {
        for (QWidget* w : mainWindow->findChildren<QWidget*>()) {
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                caption = b->text();
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                caption = g->title();
            // Widgets that are neither button nor group box end here with an empty caption, as do
            // buttons without text. Any name starts with an empty string, so checking them would
            // prove nothing.
            if (shown(caption).isEmpty())
                continue;
            EXPECT_TRUE(shown(said(*w, QAccessible::Name)).startsWith(shown(caption)))
                << w->objectName().toStdString() << " shows \"" << caption.toStdString()
                << "\" but is named \"" << said(*w, QAccessible::Name).toStdString() << '"';
        }
    };
    check();
    // The check runs when idle, during a run and after a new pick, because the start button's
    // caption and the kind frame's title change between these.
    inspect(*mainWindow).start();
    check();
    inspect(*mainWindow).stop();
    pickFromList(*find<QComboBox>("kindBox"), "Write text");
    check();
}

// QAccessible takes a plain function as its handler, which can't capture a test's local vector, so
// the way to it is this pointer. It owns nothing, and null turns recording off.
std::vector<std::pair<QObject*, QString>>* nameChanges = nullptr;
void recordNames(QAccessibleEvent* event) {
    if (nameChanges && event->type() == QAccessible::NameChanged) {
        QAccessibleInterface* a = event->accessibleInterface();
        nameChanges->emplace_back(event->object(), a ? a->text(QAccessible::Name) : QString());
    }
}

TEST_F(LabelInName, TheStartButtonsNameFollowsItsCaptionAndTheChangeIsAnnounced) {
    // Qt drops accessibility updates while accessibility is inactive, so without this wait the
    // handler would see no event at all.
    ASSERT_TRUE(waitFor([] { return QAccessible::isActive(); }, 10000))
        << "accessibility did not come up; run under with-accessibility-bus.sh";
    auto* start = find<QPushButton>("startButton");
    std::vector<std::pair<QObject*, QString>> seen;
    nameChanges = &seen;
    // Set before showSlot(1) so that the panel shows the slot as active; a panel left unticked
    // would be stored over it by the start click.
    table[1].active = checkChecked;
    inspect(*mainWindow).showSlot(1); // Start stores the panel first
    // While a handler is installed Qt calls it in place of the platform's accessibility bridge, so
    // the previous one has to be put back.
    const auto previous = QAccessible::installUpdateHandler(recordNames);
    QTest::mouseClick(start, Qt::LeftButton);
    const QString running = said(*start, QAccessible::Name);
    QTest::mouseClick(start, Qt::LeftButton);
    const QString stopped = said(*start, QAccessible::Name);
    QAccessible::installUpdateHandler(previous);
    // seen is a local, so the pointer must not outlive it. An ASSERT between installing and
    // restoring could return early and leave both in place.
    nameChanges = nullptr;

    EXPECT_EQ(running, "Stop Automatic Movement");
    EXPECT_EQ(stopped, "Start Automatic Movement");
    std::vector<QString> announced;
    for (const auto& [object, name] : seen)
        if (object == start)
            announced.push_back(name);
    // The whole list is compared, so a name announced twice for one click fails as much as one
    // left out.
    EXPECT_EQ(announced,
              (std::vector<QString>{"Stop Automatic Movement", "Start Automatic Movement"}));
}

// A run shows every action it performs; a screen reader hears of the kind frame's name only
// when its title changes, not once per action.
TEST_F(LabelInName, TheKindFramesNameIsAnnouncedOnlyWhenItsTitleChanges) {
    ASSERT_TRUE(waitFor([] { return QAccessible::isActive(); }, 10000))
        << "accessibility did not come up; run under with-accessibility-bus.sh";
    auto* kindFrame = find<QGroupBox>("kindFrame");
    std::vector<std::pair<QObject*, QString>> seen;
    nameChanges = &seen;
    const auto previous = QAccessible::installUpdateHandler(recordNames);
    auto announced = [&] {
        std::vector<QString> names;
        for (const auto& [object, name] : seen)
            if (object == kindFrame)
                names.push_back(shown(name));
        // Emptying the record makes each call report only what came since the one before.
        seen.clear();
        return names;
    };
    auto showAgain = [&] {
        for (int i = 0; i < 3; ++i)
            inspect(*mainWindow).showSlot(inspect(*mainWindow).selectedSlot());
    };
    showAgain();
    const std::vector<QString> samePlain = announced();
    pickFromList(*find<QComboBox>("kindBox"), "Write text");
    const std::vector<QString> picked = announced();
    showAgain();
    const std::vector<QString> sameWrite = announced();
    QAccessible::installUpdateHandler(previous);
    nameChanges = nullptr;

    EXPECT_TRUE(samePlain.empty()) << samePlain.size();
    ASSERT_FALSE(picked.empty());
    // Only the last name counts, so a pick may announce others on its way.
    EXPECT_EQ(picked.back(), "What to do ? / Text");
    EXPECT_TRUE(sameWrite.empty()) << sameWrite.size();
}

} // namespace
