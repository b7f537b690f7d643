// What a screen reader hears and a hover shows in the help and about window.
#include <map>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "helpwindow/addresses.h"
#include "helpwindow/form2.h"
#include "helpwindow/helpabout.h"
#include "support/recordingdesktop.h"
#include "whileopen.h"

namespace vantorello {
namespace {

using testing::whileopen;
using testsupport::RecordingDesktop;

QString spoken(QWidget* w, QAccessible::Text which = QAccessible::Name) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a ? a->text(which) : QString();
}

// Both uses of the window name its controls alike and apart; each label's text, whatever
// it is, stays readable as its value.
void expectnamed(Form2& form) {
    const std::pair<QWidget*, const char*> named[] = {
        {form.Label1, "Message"}, {form.Label2, "Details"},        {form.Label3, "Note"},
        {form.Command1, "OK"},    {form.Command2, "Goto Website"},
    };
    std::map<QString, QString> owner;
    for (const auto& [w, name] : named) {
        EXPECT_EQ(spoken(w), name) << w->objectName().toStdString();
        EXPECT_TRUE(owner.emplace(spoken(w), w->objectName()).second) << name;
    }
    for (QLabel* label : {form.Label1, form.Label2, form.Label3}) {
        EXPECT_EQ(spoken(label, QAccessible::Value), label->text())
            << label->objectName().toStdString();
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(label)->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), label->text());
    }
    // The captions stay as they are; the address Goto Website opens shows on hover.
    EXPECT_EQ(form.Command1->text(), "OK");
    EXPECT_EQ(form.Command2->text(), "Goto Website");
    EXPECT_TRUE(form.Command2->toolTip().contains(websiteaddress))
        << form.Command2->toolTip().toStdString();
    EXPECT_FALSE(form.Command1->toolTip().isEmpty());
}

TEST(Form2Accessibility, HelpNamesEveryControlAndReadsItsTexts) {
    RecordingDesktop desktop;
    bool checked = false;
    whileopen([&checked](Form2& form) {
        expectnamed(form);
        EXPECT_TRUE(spoken(form.Label1, QAccessible::Value).startsWith("Program actions by"));
        EXPECT_EQ(spoken(form.Label3, QAccessible::Value), " ");
        checked = true;
    });
    showhelp(desktop);
    EXPECT_TRUE(checked);
}

TEST(Form2Accessibility, AboutNamesEveryControlAndReadsItsTexts) {
    RecordingDesktop desktop;
    bool checked = false;
    whileopen([&checked](Form2& form) {
        expectnamed(form);
        EXPECT_TRUE(spoken(form.Label2, QAccessible::Value).contains(mailaddress));
        EXPECT_EQ(spoken(form.Label3, QAccessible::Value), "F6 starts and stops from any window");
        checked = true;
    });
    showabout(desktop);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace vantorello
