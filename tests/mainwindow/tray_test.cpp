// The tray icon under a real X11 tray: this program runs on an X server of its own
// (tools/with-xvfb.sh) and starts trayer there, stopped by its process id; without a tray
// the window is as it always was.
#include <csignal>

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include "mainwindow/trayicon.h"
#include "windowfixture.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include "support/realinput.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

constexpr int patience = 15000;

// trayer, the tray of a small panel, on the test's X server.
struct Tray {
    QProcess process;

    Tray() {
        process.setProgram(QStringLiteral("trayer"));
        process.setArguments({QStringLiteral("--edge"), QStringLiteral("top"),
                              QStringLiteral("--align"), QStringLiteral("right"),
                              QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                              QStringLiteral("--width"), QStringLiteral("120"),
                              QStringLiteral("--height"), QStringLiteral("32")});
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
    }
    ~Tray() { stop(); }
    void stop() {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(10000)) {
            ADD_FAILURE() << "trayer did not end on SIGTERM; killed";
            ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
            process.waitForFinished(5000);
        }
        // The tray's selection is let go with the last of its windows.
        waitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, patience);
    }
};

struct TrayTest : WindowTest {
    QTemporaryDir settingsFolder;

    void SetUp() override {
        // The user's own settings are never touched.
        ASSERT_TRUE(settingsFolder.isValid());
        qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
        // A run that stays on and injects nothing.
        table[1].active = checkChecked;
        table[1].setKind("Nothing");
        table[1].interval = 0;
    }
    void TearDown() override {
        mainWindow.reset();
        QTest::qWait(50);
    }
    TrayIcon* tray() { return inspect(*mainWindow).tray(); }
    QAction* minimiseItem() { return find<QAction>("minimiseToTrayItem"); }
};

// Where a press at the icon lands, in root coordinates.
QPoint iconCentre(TrayIcon& tray) {
    return tray.icon()->geometry().center();
}

// The icon sits in trayer's strip at the screen's top right once it is embedded there.
bool embedded(TrayIcon& tray) {
    const QRect place = tray.icon()->geometry();
    return !place.isEmpty() && place.top() >= 0 && place.bottom() < 32 &&
           place.left() >= 1024 - 120;
}

void press(RealInput& input, QPoint at, unsigned button) {
    XTestFakeMotionEvent(input.display(), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(input.display(), button, True, CurrentTime);
    XTestFakeButtonEvent(input.display(), button, False, CurrentTime);
    XFlush(input.display());
}

// Opens the tray's menu with the right button and picks the item there with the left.
void pickFromTrayMenu(RealInput& input, TrayIcon& tray, const char* name) {
    QMenu* menu = tray.menu();
    press(input, iconCentre(tray), 3);
    ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }, patience)) << "no tray menu";
    auto* item = menu->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(waitFor([&] { return !menu->actionGeometry(item).isEmpty(); }));
    QTest::qWait(100); // the popup takes presses once mapped
    press(input, menu->mapToGlobal(menu->actionGeometry(item).center()), 1);
    ASSERT_TRUE(waitFor([menu] { return !menu->isVisible(); }, patience));
}

} // namespace

TEST_F(TrayTest, WithoutATrayNothingChanges) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    open(QString());
    EXPECT_EQ(tray(), nullptr);
    EXPECT_FALSE(minimiseItem()->isVisible());
    // Minimising is only minimising, and a run goes as it always did.
    mainWindow->showMinimized();
    QTest::qWait(200);
    EXPECT_TRUE(mainWindow->isVisible());
    mainWindow->showNormal();
    inspect(*mainWindow).start();
    EXPECT_TRUE(inspect(*mainWindow).running());
    inspect(*mainWindow).stop();
}

TEST_F(TrayTest, TheTrayMenuStartsAndStopsTheRunAndTheIconShowsIt) {
    Tray trayer;
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, patience))
        << "trayer gave no tray";
    open(QString());
    ASSERT_NE(tray(), nullptr);
    ASSERT_TRUE(waitFor([this] { return embedded(*tray()); }, patience))
        << "the icon was not placed in the tray";
    EXPECT_TRUE(minimiseItem()->isVisible());
    EXPECT_FALSE(tray()->showsRunning());
    EXPECT_EQ(tray()->icon()->toolTip(), "Vantorello");

    RealInput input;
    pickFromTrayMenu(input, *tray(), "trayStartItem");
    ASSERT_TRUE(waitFor([this] { return inspect(*mainWindow).running(); }));
    EXPECT_TRUE(tray()->showsRunning());
    EXPECT_EQ(tray()->icon()->toolTip(), "Vantorello: automation running");
    EXPECT_EQ(find<QPushButton>("startButton")->text(), "Stop Automatic Movement");
    EXPECT_EQ(tray()->menu()->findChild<QAction*>("trayStartItem")->text(),
              "Stop Automatic Movement");

    // The start button's stop shows in the tray too.
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_FALSE(tray()->showsRunning());

    // And the tray stops a run the button started.
    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);
    ASSERT_TRUE(tray()->showsRunning());
    pickFromTrayMenu(input, *tray(), "trayStartItem");
    ASSERT_TRUE(waitFor([this] { return !inspect(*mainWindow).running(); }));
    EXPECT_FALSE(tray()->showsRunning());
    EXPECT_EQ(find<QPushButton>("startButton")->text(), "Start Automatic Movement");
}

TEST_F(TrayTest, TheTrayShowsAndHidesTheWindowAndMinimisingGoesThereWhenAsked) {
    Tray trayer;
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, patience));
    open(QString());
    ASSERT_NE(tray(), nullptr);
    ASSERT_TRUE(waitFor([this] { return embedded(*tray()); }, patience))
        << "the icon was not placed in the tray";
    RealInput input;

    // A click on the icon puts the window away and brings it back; so does the menu.
    press(input, iconCentre(*tray()), 1);
    ASSERT_TRUE(waitFor([this] { return !mainWindow->isVisible(); }, patience));
    pickFromTrayMenu(input, *tray(), "trayWindowItem");
    ASSERT_TRUE(waitFor([this] { return mainWindow->isVisible(); }, patience));
    EXPECT_EQ(tray()->menu()->findChild<QAction*>("trayWindowItem")->text(), "Show window");

    // Off by default: minimising only minimises.
    EXPECT_FALSE(minimiseItem()->isChecked());
    mainWindow->showMinimized();
    QTest::qWait(200);
    EXPECT_TRUE(mainWindow->isVisible());
    mainWindow->showNormal();

    // On, the window goes to the tray, and the choice is kept for the next start.
    minimiseItem()->trigger();
    EXPECT_TRUE(minimiseItem()->isChecked());
    mainWindow->showMinimized();
    ASSERT_TRUE(waitFor([this] { return !mainWindow->isVisible(); }, patience));
    press(input, iconCentre(*tray()), 1);
    ASSERT_TRUE(waitFor([this] { return mainWindow->isVisible(); }, patience));
    EXPECT_FALSE(mainWindow->isMinimized());
    open(QString());
    ASSERT_NE(tray(), nullptr);
    EXPECT_TRUE(minimiseItem()->isChecked());
    minimiseItem()->trigger();
    open(QString());
    EXPECT_FALSE(minimiseItem()->isChecked());
}

TEST_F(TrayTest, ExitInTheTrayMenuIsFileExit) {
    Tray trayer;
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, patience));
    open(QString());
    ASSERT_NE(tray(), nullptr);
    ASSERT_TRUE(waitFor([this] { return embedded(*tray()); }, patience))
        << "the icon was not placed in the tray";
    int exits = 0;
    mainWindow->setExitHandler([&exits] { ++exits; });
    RealInput input;
    pickFromTrayMenu(input, *tray(), "trayExitItem");
    EXPECT_TRUE(waitFor([&exits] { return exits == 1; }));
}
