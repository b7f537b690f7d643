// The start/stop key in the window: the texts that name it as the desktop lets the program
// have it, the choice from the user's settings and the command line, and the dialog that
// takes a new one, refusing the keys that cannot be one.
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <algorithm>

#include "helpwindow/helpwindow.h"
#include "mainwindow/commandline.h"
#include "mainwindow/usersettings.h"
#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// The stored key as a hand may have written it; empty for none.
void storeKeyText(const QString& text) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vantorello"),
                       QStringLiteral("vantorello"));
    if (text.isEmpty())
        settings.remove(QStringLiteral("keys/startStop"));
    else
        settings.setValue(QStringLiteral("keys/startStop"), text);
}

QString aboutText(MainWindow& mainWindow) {
    QString about;
    const auto answer = onNextModal<HelpWindow>([&](HelpWindow& w) {
        about = w.noteLabel->text();
        w.close();
    });
    child<QAction>(mainWindow, "aboutItem")->trigger();
    return about;
}

// Every test leaves the user's settings as it found them: no key chosen.
struct StartStopKey : ::testing::Test {
    ActionTable table;
    RecordingDesktop desktop;
    FixedRandom random{{0.5}};
    RunEngine engine{table, desktop, random};
    std::unique_ptr<MainWindow> mainWindow;

    void SetUp() override { storeKeyText({}); }
    void TearDown() override {
        mainWindow.reset();
        storeKeyText({});
    }
    void open(const QStringList& arguments = {}) {
        mainWindow.reset();
        mainWindow = std::make_unique<MainWindow>(
            table, engine, desktop, [] {}, parseCommandLine(arguments));
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }
    QString status() { return child<QLabel>(*mainWindow, "statusLabel")->text(); }
    QString tip() { return child<QPushButton>(*mainWindow, "startButton")->toolTip(); }
};

TEST_F(StartStopKey, TheTextsNameTheKeyWhereItIsTheProgramsAndTheButtonWhereNoneIs) {
    struct Case {
        const char* stored; // in the user's settings
        QStringList arguments;
        bool taken;    // another program holds it
        bool noGlobal; // the desktop lends no key to any program
        const char* status;
        const char* tip;
        const char* about;
    };
    const Case cases[] = {
        {"",
         {},
         false,
         false,
         "F6 starts and stops this window's run",
         "Start or stop the run\nF6 starts and stops from any window",
         "F6 starts and stops from any window"},
        {"ctrl+alt+s",
         {},
         false,
         false,
         "Ctrl+Alt+S starts and stops this window's run",
         "Start or stop the run\nCtrl+Alt+S starts and stops from any window",
         "Ctrl+Alt+S starts and stops from any window"},
        {"ctrl+alt+s",
         {},
         true,
         false,
         "Ctrl+Alt+S belongs to another program",
         "Start or stop the run",
         "Start and stop a run with the button"},
        {"",
         {},
         false,
         true,
         "this desktop offers no global key",
         "Start or stop the run\nStart and stop a run with the button",
         "Start and stop a run with the button"},
        // The command line's key is this run's, over the stored one.
        {"ctrl+alt+s",
         {"--hotkey", "super+F9"},
         false,
         false,
         "Super+F9 starts and stops this window's run",
         "Start or stop the run\nSuper+F9 starts and stops from any window",
         "Super+F9 starts and stops from any window"},
        // A stored text that cannot be a key (edited by hand) leaves F6.
        {"s",
         {},
         false,
         false,
         "F6 starts and stops this window's run",
         "Start or stop the run\nF6 starts and stops from any window",
         "F6 starts and stops from any window"},
        {"ctrl+nonsense",
         {},
         false,
         false,
         "F6 starts and stops this window's run",
         "Start or stop the run\nF6 starts and stops from any window",
         "F6 starts and stops from any window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.arguments.join(u' ').toStdString() +
                     (c.taken ? " taken" : "") + (c.noGlobal ? " no global key" : ""));
        storeKeyText(QString::fromLatin1(c.stored));
        desktop.hotkeyFails = c.taken;
        desktop.noGlobalKey = c.noGlobal;
        open(c.arguments);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(tip(), c.tip);
        EXPECT_EQ(aboutText(*mainWindow), c.about);
    }
    // The command line's key was not stored.
    EXPECT_EQ(UserSettings().startStopKey(), KeyCombination());
}

TEST_F(StartStopKey, TheDialogRefusesKeysFromTypingAndKeysHeldElsewhereAndKeepsTheOldKey) {
    desktop.keepCalls = true;
    open();
    const WindowHandle window = mainWindow->winId();
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        const char* shown;
        const char* problem; // empty: none, and OK may be pressed
    };
    const Press presses[] = {
        {Qt::Key_S, Qt::NoModifier, "S",
         "S alone would be taken from what you type in every program: hold Ctrl, Alt or Super "
         "with it, or choose a function key"},
        {Qt::Key_S, Qt::ShiftModifier, "Shift+S",
         "Shift+S would be taken from what you type in every program: hold Ctrl, Alt or Super "
         "with it, or choose a function key"},
        {Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, "Ctrl+Shift+1", ""},
        {Qt::Key_PageUp, Qt::NoModifier, "Page Up",
         "Page Up alone would be taken from what you type in every program: hold Ctrl, Alt, "
         "Shift or Super with it, or choose a function key"},
        {Qt::Key_Eacute, Qt::ControlModifier, "Page Up",
         "This key cannot be the start/stop key; choose another"},
        {Qt::Key_F11, Qt::NoModifier, "F11", ""},
        {Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+S", ""},
    };
    bool shown = false;
    const auto answer = onNextModal<QDialog>([&](QDialog& dialog) {
        shown = true;
        auto* field = child<QLabel>(dialog, "keyField");
        auto* problem = child<QLabel>(dialog, "problemLabel");
        auto* ok = child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(field && problem && ok);
        EXPECT_EQ(field->text(), "F6");
        for (const Press& p : presses) {
            SCOPED_TRACE(p.shown);
            QTest::keyClick(field, p.key, p.held);
            EXPECT_EQ(field->text(), p.shown);
            EXPECT_EQ(problem->isVisible() ? problem->text() : QString(), p.problem);
            EXPECT_EQ(ok->isEnabled(), *p.problem == '\0');
        }
        // Held by another program: refused at once, the dialog stays.
        desktop.hotkeyFails = true;
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(problem->text(), "Ctrl+Alt+S belongs to another program; choose another");
        desktop.noGlobalKey = true;
        ok->click();
        EXPECT_EQ(problem->text(), "This desktop lets no program have a key of its own");
        desktop.noGlobalKey = false;
        desktop.hotkeyFails = false;
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    child<QAction>(*mainWindow, "startStopKeyItem")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(status(), "F6 starts and stops this window's run") << "the old key is in force";
    EXPECT_EQ(UserSettings().startStopKey(), KeyCombination());
    const std::string tried = "claimHotkey " + std::to_string(window) + " ctrl+alt+s";
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), tried), 1)
        << "asked once; the second refusal was the desktop's own";

    // Chosen and taken: said, stored, and the tip and About name it.
    const auto chosen = onNextModal<QDialog>([&](QDialog& dialog) {
        auto* field = child<QLabel>(dialog, "keyField");
        QTest::keyClick(field, Qt::Key_Pause, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(dialog.isVisible());
    });
    child<QAction>(*mainWindow, "startStopKeyItem")->trigger();
    EXPECT_EQ(status(), "Shift+Pause starts and stops this window's run");
    EXPECT_EQ(UserSettings().startStopKey(), KeyCombination::fromText("shift+Pause"));
    EXPECT_EQ(tip(), "Start or stop the run\nShift+Pause starts and stops from any window");
    EXPECT_EQ(aboutText(*mainWindow), "Shift+Pause starts and stops from any window");

    // Back to F6 with the dialog's own button.
    const auto back = onNextModal<QDialog>([&](QDialog& dialog) {
        child<QPushButton>(dialog, "defaultKeyButton")->click();
        EXPECT_EQ(child<QLabel>(dialog, "keyField")->text(), "F6");
        child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
    });
    child<QAction>(*mainWindow, "startStopKeyItem")->trigger();
    EXPECT_EQ(status(), "F6 starts and stops this window's run");
    EXPECT_EQ(UserSettings().startStopKey(), KeyCombination());
}

// A desktop that binds the key itself (its portal's global shortcuts): until the first run
// the key chosen is only the one to ask for; once the desktop has given one, the texts name
// it in the desktop's words and Options leaves it to the desktop's settings.
TEST_F(StartStopKey, ADesktopThatBindsTheKeyAtTheFirstRunIsAskedForTheChosenOneAndNamedItsWay) {
    desktop.keepCalls = true;
    desktop.noGlobalKey = true;
    desktop.keyAtFirstRun = true;
    open();
    const QString buttonTip = "Start or stop the run\nStart and stop a run with the button";
    EXPECT_EQ(status(), "F6 is asked of the desktop at the first run");
    EXPECT_EQ(tip(), buttonTip);
    const auto chosen = onNextModal<QDialog>([&](QDialog& dialog) {
        auto* field = child<QLabel>(dialog, "keyField");
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    child<QAction>(*mainWindow, "startStopKeyItem")->trigger();
    EXPECT_EQ(status(), "Ctrl+Alt+S is asked of the desktop at the first run");
    EXPECT_EQ(UserSettings().startStopKey(), KeyCombination::fromText("ctrl+alt+s"));
    const std::string noted = "claimHotkey " + std::to_string(mainWindow->winId()) + " ctrl+alt+s";
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), noted), 1);
    EXPECT_EQ(tip(), buttonTip);
    EXPECT_EQ(aboutText(*mainWindow), "Start and stop a run with the button");

    // The first run: the desktop bound it, and names it so.
    desktop.keyAtFirstRun = false;
    desktop.noGlobalKey = false;
    desktop.listener->hotkeyGiven("Control + Alt + S");
    EXPECT_EQ(status(), "Control + Alt + S starts and stops this window's run");
    EXPECT_EQ(tip(), "Start or stop the run\nControl + Alt + S starts and stops from any window");
    EXPECT_EQ(aboutText(*mainWindow), "Control + Alt + S starts and stops from any window");
    const auto another = onNextModal<QDialog>([&](QDialog& dialog) {
        auto* field = child<QLabel>(dialog, "keyField");
        auto* problem = child<QLabel>(dialog, "problemLabel");
        QTest::keyClick(field, Qt::Key_Pause, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(problem->text(), "The desktop holds the key as Control + Alt + S; change it in "
                                   "the desktop's settings");
        QTest::keyClick(field, Qt::Key_Escape);
    });
    child<QAction>(*mainWindow, "startStopKeyItem")->trigger();
    EXPECT_EQ(UserSettings().startStopKey(), KeyCombination::fromText("ctrl+alt+s"));
    EXPECT_EQ(tip(), "Start or stop the run\nControl + Alt + S starts and stops from any window");
}

} // namespace
