// The status line announces each new text to assistive technology. Runs with the desktop's
// accessibility bus up (with-accessibility-bus.sh), so Qt's bridge is active as it is for a
// screen-reader user.
#include <QAccessible>
#include <QLabel>

#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// The update handler is a plain function and can capture nothing, so it finds its list here; while
// this is null it records nothing.
std::vector<std::pair<QObject*, QString>>* valueChanges = nullptr;
void recordUpdate(QAccessibleEvent* event) {
    // The type check is what makes the cast to the value event valid.
    if (valueChanges && event->type() == QAccessible::ValueChanged)
        valueChanges->emplace_back(
            event->object(), static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
}

using Announce = WindowTest;

TEST_F(Announce, EveryStatusTextIsRaisedAsTheStatusLinesNewValue) {
    ASSERT_TRUE(waitFor([] { return QAccessible::isActive(); }, 10000))
        << "accessibility did not come up; run under with-accessibility-bus.sh";
    std::vector<std::pair<QObject*, QString>> seen;
    valueChanges = &seen;
    const auto previous = QAccessible::installUpdateHandler(recordUpdate);
    auto* status = find<QLabel>("statusLabel");

    mainWindow->setStatus("Doing action :  1 : Left Click");
    // No event loop is run between these two calls, so no action's text is expected between the
    // started and stopped ones.
    inspect(*mainWindow).start();
    inspect(*mainWindow).stop();
    mainWindow->setStatus("");

    QAccessible::installUpdateHandler(previous);
    // The list is a local of this test, so the pointer to it is cleared once the old handler is
    // back.
    valueChanges = nullptr;
    std::vector<QString> statusTexts;
    // Other objects may report value changes as well; only the label's count, in the order they
    // came.
    for (const auto& [object, value] : seen)
        if (object == status)
            statusTexts.push_back(value);
    EXPECT_EQ(statusTexts, (std::vector<QString>{"Doing action :  1 : Left Click",
                                                 "Automation started", "Automation stopped", ""}));
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(status);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(QAccessible::Name), "Status");
}

} // namespace
