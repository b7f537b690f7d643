// What a screen reader hears and a hover shows in the help and about window.
#include <map>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "helpwindow/addresses.h"
#include "helpwindow/helpabout.h"
#include "helpwindow/helpwindow.h"
#include "support/recordingdesktop.h"
#include "whileopen.h"

namespace vantorello {
namespace {

using testsupport::RecordingDesktop;
using testsupport::whileopen;

QString spoken(QWidget* w, QAccessible::Text which = QAccessible::Name) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a ? a->text(which) : QString();
}

// Both uses of the window name its controls alike and apart; each label's text, whatever
// it is, stays readable as its value.
void expectnamed(HelpWindow& helpwindow) {
    const std::pair<QWidget*, const char*> named[] = {
        {helpwindow.messagelabel, "Message"},
        {helpwindow.detailslabel, "Details"},
        {helpwindow.notelabel, "Note"},
        {helpwindow.okbutton, "OK"},
        {helpwindow.websitebutton, "Goto Website"},
    };
    std::map<QString, QString> owner;
    for (const auto& [w, name] : named) {
        EXPECT_EQ(spoken(w), name) << w->objectName().toStdString();
        EXPECT_TRUE(owner.emplace(spoken(w), w->objectName()).second) << name;
    }
    for (QLabel* label : {helpwindow.messagelabel, helpwindow.detailslabel, helpwindow.notelabel}) {
        EXPECT_EQ(spoken(label, QAccessible::Value), label->text())
            << label->objectName().toStdString();
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(label)->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), label->text());
    }
    // The captions stay as they are; the address Goto Website opens shows on hover.
    EXPECT_EQ(helpwindow.okbutton->text(), "OK");
    EXPECT_EQ(helpwindow.websitebutton->text(), "Goto Website");
    EXPECT_TRUE(helpwindow.websitebutton->toolTip().contains(websiteaddress))
        << helpwindow.websitebutton->toolTip().toStdString();
    EXPECT_FALSE(helpwindow.okbutton->toolTip().isEmpty());
}

TEST(HelpWindowAccessibility, HelpNamesEveryControlAndReadsItsTexts) {
    RecordingDesktop desktop;
    bool checked = false;
    whileopen([&checked](HelpWindow& helpwindow) {
        expectnamed(helpwindow);
        EXPECT_TRUE(
            spoken(helpwindow.messagelabel, QAccessible::Value).startsWith("Program actions by"));
        EXPECT_EQ(spoken(helpwindow.notelabel, QAccessible::Value), " ");
        checked = true;
    });
    showhelp(desktop);
    EXPECT_TRUE(checked);
}

TEST(HelpWindowAccessibility, AboutNamesEveryControlAndReadsItsTexts) {
    RecordingDesktop desktop;
    bool checked = false;
    whileopen([&checked](HelpWindow& helpwindow) {
        expectnamed(helpwindow);
        EXPECT_TRUE(spoken(helpwindow.detailslabel, QAccessible::Value).contains(mailaddress));
        EXPECT_EQ(spoken(helpwindow.notelabel, QAccessible::Value),
                  "F6 starts and stops from any window");
        checked = true;
    });
    showabout(desktop);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace vantorello
