// The main window as a native Wayland window on the private headless sway, over the real
// Wayland desktop: Get takes the next press through the capture sheet while the window under
// it sees nothing, stay on top keeps the window above a focused one, and the readout marks
// a position it only remembers; the chosen start/stop key is held through sway.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "childprocess.h"
#include "core/actiontable.h"
#include "core/runengine.h"
#include "functionkey.h"
#include "mainwindow/mainwindow.h"
#include "platform/keycombination.h"
#include "platform/wayland/waylanddesktop.h"
#include "platform/wayland/waylandinput.h"
#include "receiverwindow.h"
#include "support/fixedrandom.h"
#include "swaytree.h"

namespace vantorello::waylandTest {
namespace {

constexpr long magenta = 0xff00ff;

class WaylandWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.connect()) << m_desktop.error();
        m_receiver = startReceiver({"receiver", "#ff00ff"}, m_receiverWindow);
        ASSERT_TRUE(m_receiver);
        m_window = std::make_unique<MainWindow>(m_table, m_engine, m_desktop, nullptr, QString());
        m_window->show();
        ASSERT_TRUE(waitWindow(
            getpid(), m_ownWindow, [](const SwayWindow& w) { return w.rect.width > 0; }, patience,
            events));
        ASSERT_TRUE(m_input.connect()) << m_input.error();
    }
    void TearDown() override { m_window.reset(); }

    // Processes the window's events and the test's own connection until the condition holds.
    bool waitFor(const std::function<bool()>& condition, int ms = patience) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > ms)
                return false;
            m_input.dispatch();
            QTest::qWait(10);
        }
        return true;
    }

    static void events() { QTest::qWait(20); }

    template <typename T> T* child(const char* name) {
        T* found = m_window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    ActionTable m_table;
    testSupport::FixedRandom m_random;
    WaylandDesktop m_desktop;
    RunEngine m_engine{m_table, m_desktop, m_random};
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ChildProcess> m_receiver;
    SwayWindow m_receiverWindow, m_ownWindow;
    wayland::WaylandInput m_input; // the user's hand
};

TEST_F(WaylandWindowTest, GetTakesThePressThroughTheSheetAndTheWindowUnderSeesNothing) {
    auto* get = child<QPushButton>("getButton");
    auto* x = child<QLineEdit>("xField");
    auto* y = child<QLineEdit>("yField");
    auto* status = child<QLabel>("statusLabel");
    ASSERT_TRUE(get && x && y && status);
    // A place on the receiver that no part of our window covers.
    const int px = m_receiverWindow.rect.x + 15, py = m_receiverWindow.rect.y + 17;
    ASSERT_FALSE(m_ownWindow.rect.contains(px, py));
    const std::size_t from = m_receiver->lines().size();
    get->click();
    EXPECT_EQ(status->text(),
              QStringLiteral("Click anywhere with any button to set the position (Esc cancels)"));
    m_input.movePointer(px, py);
    m_input.click(wayland::leftButton);
    ASSERT_TRUE(waitFor([&] { return get->isVisible(); })) << "the press never came";
    EXPECT_EQ(x->text(), QString::number(px));
    EXPECT_EQ(y->text(), QString::number(py));
    EXPECT_EQ(m_table[1].x, px);
    EXPECT_EQ(m_table[1].y, py);
    EXPECT_EQ(status->text(), QStringLiteral("Position set to (%1 , %2)").arg(px).arg(py));
    // Once the release has taken the sheet away, the next click reaches the receiver, and
    // is the first press it hears of.
    ASSERT_TRUE(waitFor([&] { return !m_desktop.pointerIsLive(); }));
    // The compositor has taken the sheet away before the test's own connection clicks.
    ASSERT_TRUE(m_desktop.sync());
    m_input.movePointer(px + 5, py + 5);
    m_input.click(wayland::leftButton);
    const int at = m_receiver->waitLine(
        [](const std::string& l) { return l.rfind("press", 0) == 0; }, patience, from);
    ASSERT_GE(at, 0);
    EXPECT_EQ(m_receiver->lines()[static_cast<std::size_t>(at)],
              "press left " + std::to_string(15 + 5) + " " + std::to_string(17 + 5));
}

TEST_F(WaylandWindowTest, ReadoutMarksThePositionItOnlyRemembers) {
    auto* readout = child<QLabel>("pointerLabel");
    ASSERT_TRUE(readout);
    EXPECT_TRUE(waitFor([&] { return readout->text() == QStringLiteral("(? , ?)"); }))
        << readout->text().toStdString();
    m_desktop.movePointer({123, 456});
    EXPECT_TRUE(waitFor([&] { return readout->text() == QStringLiteral("(123 , 456)*"); }))
        << readout->text().toStdString();
    EXPECT_NE(readout->toolTip().indexOf(QStringLiteral("last one set")), -1);
}

TEST_F(WaylandWindowTest, StayOnTopKeepsTheWindowAboveAFocusedOne) {
    auto* onTop = child<QAction>("onTopItem");
    auto* notOnTop = child<QAction>("notOnTopItem");
    ASSERT_TRUE(onTop && notOnTop);
    onTop->trigger();
    ASSERT_TRUE(waitWindow(
        getpid(), m_ownWindow, [](const SwayWindow& w) { return w.floating && w.sticky; }, patience,
        events));
    ASSERT_TRUE(swayCommand("[pid=" + std::to_string(m_receiver->pid()) + "] focus"));
    ASSERT_TRUE(waitWindow(
        m_receiver->pid(), m_receiverWindow, [](const SwayWindow& w) { return w.focused; },
        patience, events));
    const int cx = m_ownWindow.rect.x + m_ownWindow.rect.width / 2;
    const int cy = m_ownWindow.rect.y + m_ownWindow.rect.height / 2;
    ASSERT_TRUE(m_receiverWindow.rect.contains(cx, cy)) << "the receiver should lie under ours";
    // Each window shows at its place with a later frame: first the receiver, behind, then
    // ours above it.
    EXPECT_TRUE(waitPixel(m_receiverWindow.rect.x + 2, m_receiverWindow.rect.y + 2, magenta));
    EXPECT_TRUE(waitFor([&] { return pixelAt(cx, cy) != magenta; }))
        << "the focused window covers ours";
    ASSERT_TRUE(swayCommand("workspace vantorello-other"));
    EXPECT_NE(pixelAt(cx, cy), -1);
    SwayWindow moved;
    EXPECT_TRUE(waitWindow(
        getpid(), moved, [](const SwayWindow& w) { return w.sticky; }, patience, events));
    ASSERT_TRUE(swayCommand("workspace 1"));
    notOnTop->trigger();
    EXPECT_TRUE(waitWindow(
        getpid(), m_ownWindow, [](const SwayWindow& w) { return !w.sticky; }, patience, events));
}

// A wlroots compositor without sway's IPC, as sway seen without its socket: the window
// says what this desktop cannot do and leaves its menu as it was.
TEST(WaylandWithoutCompositorControl, SaysSoAndLeavesTheMenuAsItWas) {
    const std::string socket = std::getenv("SWAYSOCK") ? std::getenv("SWAYSOCK") : "";
    unsetenv("SWAYSOCK");
    ActionTable table;
    testSupport::FixedRandom random;
    WaylandDesktop desktop;
    const bool connected = desktop.connect();
    setenv("SWAYSOCK", socket.c_str(), 1);
    ASSERT_TRUE(connected) << desktop.error();
    RunEngine engine{table, desktop, random};
    MainWindow window(table, engine, desktop, nullptr, QString());
    window.show();
    SwayWindow own;
    ASSERT_TRUE(waitWindow(
        getpid(), own, [](const SwayWindow& w) { return w.rect.width > 0; }, patience,
        [] { QTest::qWait(20); }));
    auto* status = window.findChild<QLabel*>(QStringLiteral("statusLabel"));
    auto* onTop = window.findChild<QAction*>(QStringLiteral("onTopItem"));
    auto* notOnTop = window.findChild<QAction*>(QStringLiteral("notOnTopItem"));
    ASSERT_TRUE(status && onTop && notOnTop);
    EXPECT_EQ(status->text(), "this desktop offers no global key");
    onTop->trigger();
    EXPECT_EQ(status->text(), "this desktop cannot keep a window on top");
    EXPECT_TRUE(onTop->isEnabled());
    EXPECT_FALSE(notOnTop->isEnabled());
    QTest::qWait(200);
    ASSERT_TRUE(waitWindow(
        getpid(), own, [](const SwayWindow& w) { return w.rect.width > 0; }, patience));
    EXPECT_FALSE(own.sticky);
}

// The desktop as the program has it: the chosen key with its modifiers held through sway, and
// a reload that gives it to the user, or back, said on the status line.
TEST(WaylandDesktopKey, AChosenKeyIsHeldAndAReloadThatTakesItIsSaid) {
    struct Listener : DesktopListener {
        void capturedPress(MouseButton) override {}
        void hotkeyPressed() override { ++presses; }
        void desktopNotice(const std::string& text) override { notices.push_back(text); }
        int presses = 0;
        std::vector<std::string> notices;
    } heard;
    WaylandDesktop desktop;
    ASSERT_TRUE(desktop.connect()) << desktop.error();
    desktop.setListener(&heard);
    const auto pumpUntil = [&](const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < patience) {
            pollfd p{desktop.eventSource(), POLLIN, 0};
            poll(&p, 1, 50);
            desktop.pumpEvents();
        }
        return condition();
    };
    using K = FunctionKey;
    FunctionKey key;
    ASSERT_TRUE(key.ok());
    UserConfig config("");
    ASSERT_TRUE(config.ok());
    const auto chosen = KeyCombination::fromText("super+shift+f7");
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(desktop.claimHotkey(0, *chosen));
    key.press(K::F7, {K::Super, K::Shift});
    EXPECT_TRUE(pumpUntil([&] { return heard.presses == 1; }));

    ASSERT_TRUE(config.change("bindsym Mod4+Shift+F7 nop user-key\n"));
    const std::string lost = chosen->displayName() + " belongs to another program";
    EXPECT_TRUE(pumpUntil([&] { return !heard.notices.empty(); }));
    EXPECT_EQ(heard.notices, std::vector<std::string>{lost});
    ASSERT_TRUE(config.change(""));
    EXPECT_TRUE(pumpUntil([&] { return heard.notices.size() == 2; }));
    EXPECT_EQ(heard.notices.back(), chosen->displayName() + " starts and stops this window's run");
    key.press(K::F7, {K::Super, K::Shift});
    EXPECT_TRUE(pumpUntil([&] { return heard.presses == 2; }));
    desktop.releaseHotkey();
}

} // namespace
} // namespace vantorello::waylandTest

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A native window on the private sway, whatever the caller's platform.
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
