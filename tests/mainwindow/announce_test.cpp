// The status line announces each new text to assistive technology. Runs with the desktop's
// accessibility bus up (with-accessibility-bus.sh), so Qt's bridge is active as it is for a
// screen-reader user.
#include <QAccessible>
#include <QLabel>

#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testsupport;

namespace {

std::vector<std::pair<QObject*, QString>>* valuechanges = nullptr;
void recordupdate(QAccessibleEvent* event) {
    if (valuechanges && event->type() == QAccessible::ValueChanged)
        valuechanges->emplace_back(
            event->object(), static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
}

using Announce = WindowTest;

TEST_F(Announce, EveryStatusTextIsRaisedAsTheStatusLinesNewValue) {
    ASSERT_TRUE(waitfor([] { return QAccessible::isActive(); }, 10000))
        << "accessibility did not come up; run under with-accessibility-bus.sh";
    std::vector<std::pair<QObject*, QString>> seen;
    valuechanges = &seen;
    const auto previous = QAccessible::installUpdateHandler(recordupdate);
    auto* status = find<QLabel>("statuslabel");

    mainwindow->setstatus("Doing action :  1 : Left Click");
    mainwindow->dorun();
    mainwindow->dostop();
    mainwindow->setstatus("");

    QAccessible::installUpdateHandler(previous);
    valuechanges = nullptr;
    std::vector<QString> statustexts;
    for (const auto& [object, value] : seen)
        if (object == status)
            statustexts.push_back(value);
    EXPECT_EQ(statustexts, (std::vector<QString>{"Doing action :  1 : Left Click",
                                                 "Automation started", "Automation stopped", ""}));
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(status);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(QAccessible::Name), "Status");
}

} // namespace
