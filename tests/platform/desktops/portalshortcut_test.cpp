// The start/stop key through the portal's global shortcuts, against a stand-in portal on a
// private session bus (the desktops here bind nothing through it): the window over the real
// portal desktop asks for the key only at the first run, with the remote control. A desktop
// that binds it names it in its own words in the status line, the button's tip and About, and
// each press, however long held, starts or stops the run once; one that binds nothing leaves
// the button's texts and says so once, and is not asked again, though a key the user gives
// it later in the desktop's settings is taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/actiontable.h"
#include "core/runengine.h"
#include "desktopreceiver.h"
#include "helpwindow/helpwindow.h"
#include "mainwindow/commandline.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/windowfixture.h"
#include "platform/portal/portaldesktop.h"
#include "standinsession.h"
#include "support/actionsets.h"

namespace vantorello::desktoptest {
namespace {

using testSupport::child;
using testSupport::onNextModal;
using testSupport::waitFor;

void clearSettings() {
    QSettings(QStringLiteral("Vantorello"), QStringLiteral("Vantorello")).clear();
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vantorello"),
              QStringLiteral("vantorello"))
        .clear();
}

int countOf(const ChildProcess& portal, const std::string& line) {
    int count = 0;
    for (const std::string& said : portal.lines())
        count += said == line;
    return count;
}

// One program start over the portal desktop, with a set whose run waits long at its one slot.
struct ProgramStart {
    explicit ProgramStart(const QStringList& arguments) {
        testSupport::writeActionSet(scratch.path("set.vtl"), {{1, "Left Click", 10, 10, 60, ""}});
        QStringList all = arguments;
        all << QString::fromStdString(scratch.path("set.vtl"));
        window =
            std::make_unique<MainWindow>(table, engine, desktop, nullptr, parseCommandLine(all));
        window->show();
    }
    ~ProgramStart() { window.reset(); }

    QString status() { return child<QLabel>(*window, "statusLabel")->text(); }
    QString tip() { return child<QPushButton>(*window, "startButton")->toolTip(); }
    QString about() {
        QString text;
        const auto answer = onNextModal<HelpWindow>([&](HelpWindow& w) {
            text = w.noteLabel->text();
            w.close();
        });
        child<QAction>(*window, "aboutItem")->trigger();
        return text;
    }
    void clickStart() { child<QPushButton>(*window, "startButton")->click(); }
    bool running() { return engine.running(); }

    testSupport::Scratch scratch;
    ActionTable table;
    testSupport::FixedRandom random{{0.5}};
    PortalDesktop desktop{QDBusConnection::sessionBus()};
    RunEngine engine{table, desktop, random};
    std::unique_ptr<MainWindow> window;
};

// The desktop reports a press of the key: activations Activated signals, the held key's
// repeats, then Deactivated when released.
void press(ChildProcess& portal, const char* id, uint activations, bool released = true) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.vantorello.StandIn"),
        QStringLiteral("Press"));
    call << QString::fromLatin1(id) << activations << released;
    ASSERT_EQ(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ReplyMessage);
    ASSERT_GE(portal.waitLine(std::string("pressed ") + id), 0);
    // The signals have come by the time the program's next call is answered.
    QTest::qWait(300);
}

const QString buttonTip =
    QStringLiteral("Start or stop the run\nStart and stop a run with the button");

class PortalShortcut : public ::testing::Test {
  protected:
    void SetUp() override { clearSettings(); }
    void TearDown() override { clearSettings(); }
};

TEST_F(PortalShortcut, AKeyTheDesktopBindsAtTheFirstRunStartsAndStopsItOncePerPress) {
    ChildProcess portal({VANTORELLO_FAKE_PORTAL, "1", "binds"});
    ASSERT_GE(portal.waitLine("ready"), 0);
    ProgramStart program({QStringLiteral("--hotkey"), QStringLiteral("ctrl+alt+s")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get()));
    QTest::qWait(500);
    // Nothing asked of the desktop before the run; the button until then.
    EXPECT_EQ(countOf(portal, "shortcuts session"), 0);
    EXPECT_EQ(program.tip(), buttonTip);

    // A second click while the desktop is being asked waits for the answer.
    bool startedWhileAsked = true;
    QTimer::singleShot(300, program.window.get(), [&] {
        program.clickStart();
        startedWhileAsked = program.running();
    });
    program.clickStart();
    ASSERT_TRUE(waitFor([&] { return program.running(); }, 10000));
    EXPECT_FALSE(startedWhileAsked);
    // The desktop's name for the key, not the program's ("Ctrl+Alt+S").
    EXPECT_TRUE(waitFor([&] {
        return program.status() == QStringLiteral("Control + Alt + S starts and stops this "
                                                  "window's run");
    })) << program.status().toStdString();
    EXPECT_GE(portal.waitLine("bind start-stop trigger CTRL+ALT+s described Start or stop the run"),
              0);
    EXPECT_EQ(program.tip(), QStringLiteral("Start or stop the run\nControl + Alt + S starts and "
                                            "stops from any window"));
    EXPECT_EQ(program.about(),
              QStringLiteral("Control + Alt + S starts and stops from any window"));

    // Held long enough to repeat: one press, one stop.
    press(portal, "start-stop", 2);
    EXPECT_FALSE(program.running());
    press(portal, "start-stop", 1);
    EXPECT_TRUE(program.running());
    // Another shortcut's press is none of ours.
    press(portal, "something-else", 1);
    EXPECT_TRUE(program.running());
    // A desktop that says nothing of the release: the next press, later, still counts.
    press(portal, "start-stop", 1, false);
    EXPECT_FALSE(program.running());
    press(portal, "start-stop", 3, false);
    EXPECT_TRUE(program.running());
    // The key was asked for once.
    EXPECT_EQ(countOf(portal, "shortcuts session"), 1);
}

TEST_F(PortalShortcut, ADesktopThatBindsNothingLeavesTheButtonSaysSoOnceAndIsNotAskedAgain) {
    ChildProcess portal({VANTORELLO_FAKE_PORTAL, "1", "binds-nothing"});
    ASSERT_GE(portal.waitLine("ready"), 0);
    const QString noKey =
        QStringLiteral("The desktop bound no start/stop key; start and stop a run with the button");
    {
        ProgramStart program({});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get()));
        EXPECT_TRUE(program.desktop.asksForKeyAtFirstRun());
        program.clickStart();
        ASSERT_TRUE(waitFor([&] { return program.running(); }, 10000));
        EXPECT_TRUE(waitFor([&] { return program.status() == noKey; }))
            << program.status().toStdString();
        EXPECT_GE(portal.waitLine("bind start-stop trigger F6 described Start or stop the run"), 0);
        EXPECT_EQ(program.tip(), buttonTip);
        EXPECT_EQ(program.about(), QStringLiteral("Start and stop a run with the button"));
        // Stopped and started again: not asked again, nor said again.
        program.clickStart();
        ASSERT_FALSE(program.running());
        program.clickStart();
        ASSERT_TRUE(program.running());
        EXPECT_FALSE(waitFor([&] { return program.status() == noKey; }, 1500));
        EXPECT_EQ(program.tip(), buttonTip);
        // The user sets the key in the desktop's settings after all: it is the program's then.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.vantorello.StandIn"), QStringLiteral("SetTrigger"));
        call << QStringLiteral("SHIFT+F8");
        ASSERT_EQ(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ReplyMessage);
        EXPECT_TRUE(waitFor([&] {
            return program.status() ==
                   QStringLiteral("Shift + F8 starts and stops this window's run");
        })) << program.status().toStdString();
        EXPECT_EQ(
            program.tip(),
            QStringLiteral("Start or stop the run\nShift + F8 starts and stops from any window"));
        press(portal, "start-stop", 1);
        EXPECT_FALSE(program.running());
    }
    // The next program start leaves the desktop alone.
    ProgramStart next({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(next.window.get()));
    EXPECT_FALSE(next.desktop.asksForKeyAtFirstRun());
    next.clickStart();
    ASSERT_TRUE(waitFor([&] { return next.running(); }, 10000));
    QTest::qWait(500);
    EXPECT_EQ(countOf(portal, "shortcuts session"), 1);
    EXPECT_EQ(next.tip(), buttonTip);
}

} // namespace
} // namespace vantorello::desktoptest

int main(int argc, char** argv) {
    const vantorello::testSupport::Scratch scratch;
    vantorello::desktoptest::useStandInSession(scratch);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
