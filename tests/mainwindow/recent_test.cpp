// File → Recent and "Open the last set at start", with the user's settings in a folder of
// the test's own.
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include "actionfile/actionfile.h"
#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// Drives the recent-sets menu and the opening of the last set through the window's own menu items,
// on set files written to a temporary folder. makeSet() writes a set, load() opens it through the
// file dialog and shownNames() reads the menu; slot 1's x tells the tests which set the table
// holds. clearSettings() runs before the base fixture's set-up and after its teardown, so what one
// test stores does not reach the next.
void clearSettings() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vantorello"),
              QStringLiteral("vantorello"))
        .clear();
}

// Each test starts with no settings and leaves none, so no other test opens a set at start.
struct Recent : WindowTest {
    QTemporaryDir dir;
    void SetUp() override {
        clearSettings();
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        clearSettings();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A set on disk whose slot 1 sits at x.
    QString makeSet(const QString& name, int x) {
        ActionTable t;
        t.resetToDefaults();
        t[1].x = x;
        EXPECT_EQ(saveActions(t, QFile::encodeName(path(name)).toStdString(), true),
                  SaveOutcome::Saved);
        return path(name);
    }
    void load(const QString& file) {
        // The answer has to be in place before the trigger, because the modal dialog keeps
        // trigger() from returning until it is closed.
        const auto answer =
            onNextModal<QFileDialog>([file](QFileDialog& dialog) { chooseFile(dialog, file); });
        fileItem(*mainWindow, "loadItem")->trigger();
    }
    QStringList shownNames() {
        QMenu* menu = find<QMenu>("recentMenu");
        // The menu is not popped up here, so the signal is sent by hand for whatever refreshes the
        // list on it.
        emit menu->aboutToShow();
        QStringList names;
        for (QAction* a : menu->actions())
            names << a->text();
        return names;
    }
    QAction* recentItem(const QString& name) {
        for (QAction* a : find<QMenu>("recentMenu")->actions())
            if (a->text() == name)
                return a;
        ADD_FAILURE() << "no recent " << name.toStdString();
        return nullptr;
    }
};

} // namespace

TEST_F(Recent, TheLastFiveSetsNewestFirstEachOnce) {
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_FALSE(find<QMenu>("recentMenu")->menuAction()->isEnabled());
    for (int n = 1; n <= 6; ++n)
        load(makeSet(QStringLiteral("set%1.vtl").arg(n), n));
    // After six loads the list reads 6, 5, 4, 3, 2, set1 having dropped off; loading set4 again
    // moves it to the front without a second entry.
    load(path(QStringLiteral("set4.vtl")));
    EXPECT_EQ(shownNames(),
              (QStringList{"set4.vtl", "set6.vtl", "set5.vtl", "set3.vtl", "set2.vtl"}));
    EXPECT_EQ(recentItem(QStringLiteral("set6.vtl"))->toolTip(), path(QStringLiteral("set6.vtl")));

    recentItem(QStringLiteral("set2.vtl"))->trigger();
    EXPECT_EQ(table[1].x, 2);
    EXPECT_EQ(shownNames().front(), "set2.vtl");
}

TEST_F(Recent, ASetThatIsGoneIsSaidSoAndDropped) {
    load(makeSet(QStringLiteral("kept.vtl"), 1));
    load(makeSet(QStringLiteral("gone.vtl"), 2));
    // Neither set holds 77, so finding it at the end shows that the failed open left the table
    // alone.
    table[1].x = 77;
    QFile::remove(path(QStringLiteral("gone.vtl")));
    QString said;
    const auto answer = onNextModal<QMessageBox>([&](QMessageBox& box) {
        said = box.text();
        box.accept();
    });
    recentItem(QStringLiteral("gone.vtl"))->trigger();
    EXPECT_EQ(said, "The set " + path(QStringLiteral("gone.vtl")) +
                        " is gone; it is taken off the recent sets.");
    EXPECT_EQ(shownNames(), QStringList{"kept.vtl"});
    EXPECT_EQ(table[1].x, 77);
}

TEST_F(Recent, TheLastSetOpensAtStartOnlyWhenAsked) {
    load(makeSet(QStringLiteral("last.vtl"), 42));
    // The load put 42 into the table; it has to go, or the checks below couldn't tell a reopened
    // set from a leftover.
    table.resetToDefaults();
    table[1].x = 0;
    open(QString());
    // Something that should not happen can't be waited for, so the test gives a late opening 50 ms
    // to show itself.
    QTest::qWait(50);
    EXPECT_EQ(table[1].x, 0) << "off by default";

    find<QAction>("openLastItem")->trigger();
    EXPECT_TRUE(find<QAction>("openLastItem")->isChecked());
    open(QString());
    EXPECT_TRUE(find<QAction>("openLastItem")->isChecked());
    EXPECT_TRUE(waitFor([&] { return table[1].x == 42; }));

    // Gone by the next start: said in the status line, and off the list.
    QFile::remove(path(QStringLiteral("last.vtl")));
    open(QString());
    EXPECT_TRUE(waitFor(
        [&] { return find<QLabel>("statusLabel")->text() == "The last set is gone: last.vtl"; }));
    EXPECT_TRUE(shownNames().isEmpty());
}
