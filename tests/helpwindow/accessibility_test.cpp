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

using testSupport::RecordingDesktop;
using testSupport::whileOpen;

// Asks Qt for the interface a screen reader would use. A missing one is recorded as a failure and
// read as an empty string, so the caller's comparisons carry on instead of dereferencing null.
QString spoken(QWidget* w, QAccessible::Text which = QAccessible::Name) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a ? a->text(which) : QString();
}

// Both uses of the window name its controls alike and apart; each label's text, whatever
// it is, stays readable as its value.
void expectNamed(HelpWindow& helpWindow) {
    const std::pair<QWidget*, const char*> named[] = {
        {helpWindow.messageLabel, "Message"},
        {helpWindow.detailsLabel, "Details"},
        {helpWindow.noteLabel, "Note"},
        {helpWindow.okButton, "OK"},
        {helpWindow.websiteButton, "Goto Website"},
    };
    // Keyed by the spoken name: emplace refuses a key it already holds, so two controls heard
    // under one name fail even if each matches its own row.
    std::map<QString, QString> owner;
    for (const auto& [w, name] : named) {
        EXPECT_EQ(spoken(w), name) << w->objectName().toStdString();
        EXPECT_TRUE(owner.emplace(spoken(w), w->objectName()).second) << name;
    }
    for (QLabel* label : {helpWindow.messageLabel, helpWindow.detailsLabel, helpWindow.noteLabel}) {
        EXPECT_EQ(spoken(label, QAccessible::Value), label->text())
            << label->objectName().toStdString();
        // Value gives the text in one piece, while the text interface lets a reader move through
        // it by character. Both have to give what the label shows.
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(label)->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), label->text());
    }
    // The captions stay as they are; the address Goto Website opens shows on hover.
    EXPECT_EQ(helpWindow.okButton->text(), "OK");
    EXPECT_EQ(helpWindow.websiteButton->text(), "Goto Website");
    EXPECT_TRUE(helpWindow.websiteButton->toolTip().contains(websiteAddress))
        << helpWindow.websiteButton->toolTip().toStdString();
    EXPECT_FALSE(helpWindow.okButton->toolTip().isEmpty());
}

TEST(HelpWindowAccessibility, HelpNamesEveryControlAndReadsItsTexts) {
    RecordingDesktop desktop;
    // Set at the end of the callback and looked at after showHelp returns, since a callback that
    // never ran would otherwise let the test pass without a single check.
    bool checked = false;
    whileOpen([&checked](HelpWindow& helpWindow) {
        expectNamed(helpWindow);
        EXPECT_TRUE(
            spoken(helpWindow.messageLabel, QAccessible::Value).startsWith("Program actions by"));
        // The help window's note is a single space, not an empty text, and has to be read out as
        // such.
        EXPECT_EQ(spoken(helpWindow.noteLabel, QAccessible::Value), " ");
        checked = true;
    });
    showHelp(desktop);
    EXPECT_TRUE(checked);
}

TEST(HelpWindowAccessibility, AboutNamesEveryControlAndReadsItsTexts) {
    RecordingDesktop desktop;
    bool checked = false;
    whileOpen([&checked](HelpWindow& helpWindow) {
        expectNamed(helpWindow);
        // Only the address is looked for here, so the wording around it may change without
        // touching this test.
        EXPECT_TRUE(spoken(helpWindow.detailsLabel, QAccessible::Value).contains(mailAddress));
        EXPECT_EQ(spoken(helpWindow.noteLabel, QAccessible::Value),
                  "F6 starts and stops from any window");
        checked = true;
    });
    showAbout(desktop);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace vantorello
