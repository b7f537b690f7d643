// The main window as a native Wayland window on the private headless sway, over the real
// Wayland desktop: Get takes the next press through the capture sheet while the window under
// it sees nothing, stay on top keeps the window above a focused one, and the readout marks
// a position it only remembers.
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
#include "mainwindow/mainwindow.h"
#include "platform/wayland/waylanddesktop.h"
#include "platform/wayland/waylandinput.h"
#include "receiverwindow.h"
#include "support/fixedrandom.h"
#include "swaytree.h"

namespace vantorello::waylandtest {
namespace {

constexpr long magenta = 0xff00ff;

class WaylandWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.connect()) << desktop.error();
        receiver = startreceiver({"receiver", "#ff00ff"}, receiverwindow);
        ASSERT_TRUE(receiver);
        window = std::make_unique<MainWindow>(table, engine, desktop, nullptr, QString());
        window->show();
        ASSERT_TRUE(waitwindow(
            getpid(), ownwindow, [](const SwayWindow& w) { return w.rect.width > 0; }, patience,
            events));
        ASSERT_TRUE(input.connect()) << input.error();
    }
    void TearDown() override { window.reset(); }

    // Processes the window's events and the test's own connection until the condition holds.
    bool waitfor(const std::function<bool()>& condition, int ms = patience) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > ms)
                return false;
            input.dispatch();
            QTest::qWait(10);
        }
        return true;
    }

    static void events() { QTest::qWait(20); }

    template <typename T> T* child(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    ActionTable table;
    testsupport::FixedRandom random;
    WaylandDesktop desktop;
    RunEngine engine{table, desktop, random};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ChildProcess> receiver;
    SwayWindow receiverwindow, ownwindow;
    wayland::WaylandInput input; // the user's hand
};

TEST_F(WaylandWindowTest, GetTakesThePressThroughTheSheetAndTheWindowUnderSeesNothing) {
    auto* get = child<QPushButton>("getbutton");
    auto* x = child<QLineEdit>("xpos");
    auto* y = child<QLineEdit>("ypos");
    auto* status = child<QLabel>("statuslabel");
    ASSERT_TRUE(get && x && y && status);
    // A place on the receiver that no part of our window covers.
    const int px = receiverwindow.rect.x + 15, py = receiverwindow.rect.y + 17;
    ASSERT_FALSE(ownwindow.rect.contains(px, py));
    const std::size_t from = receiver->lines().size();
    get->click();
    EXPECT_EQ(status->text(), QStringLiteral("Click left button to set coordinates"));
    input.movepointer(px, py);
    input.click(wayland::leftbutton);
    ASSERT_TRUE(waitfor([&] { return get->isVisible(); })) << "the press never came";
    EXPECT_EQ(x->text(), QString::number(px));
    EXPECT_EQ(y->text(), QString::number(py));
    EXPECT_EQ(table[1].x, px);
    EXPECT_EQ(table[1].y, py);
    EXPECT_EQ(status->text(), QString());
    // Once the release has taken the sheet away, the next click reaches the receiver, and
    // is the first press it hears of.
    ASSERT_TRUE(waitfor([&] { return !desktop.pointerislive(); }));
    // The compositor has taken the sheet away before the test's own connection clicks.
    ASSERT_TRUE(desktop.sync());
    input.movepointer(px + 5, py + 5);
    input.click(wayland::leftbutton);
    const int at = receiver->waitline([](const std::string& l) { return l.rfind("press", 0) == 0; },
                                      patience, from);
    ASSERT_GE(at, 0);
    EXPECT_EQ(receiver->lines()[static_cast<std::size_t>(at)],
              "press left " + std::to_string(15 + 5) + " " + std::to_string(17 + 5));
}

TEST_F(WaylandWindowTest, ReadoutMarksThePositionItOnlyRemembers) {
    auto* readout = child<QLabel>("curpos");
    ASSERT_TRUE(readout);
    EXPECT_TRUE(waitfor([&] { return readout->text() == QStringLiteral("(? , ?)"); }))
        << readout->text().toStdString();
    desktop.movepointer({123, 456});
    EXPECT_TRUE(waitfor([&] { return readout->text() == QStringLiteral("(123 , 456)*"); }))
        << readout->text().toStdString();
    EXPECT_NE(readout->toolTip().indexOf(QStringLiteral("last one set")), -1);
}

TEST_F(WaylandWindowTest, StayOnTopKeepsTheWindowAboveAFocusedOne) {
    auto* ontop = child<QAction>("ontop");
    auto* notontop = child<QAction>("notontop");
    ASSERT_TRUE(ontop && notontop);
    ontop->trigger();
    ASSERT_TRUE(waitwindow(
        getpid(), ownwindow, [](const SwayWindow& w) { return w.floating && w.sticky; }, patience,
        events));
    ASSERT_TRUE(swaycommand("[pid=" + std::to_string(receiver->pid()) + "] focus"));
    ASSERT_TRUE(waitwindow(
        receiver->pid(), receiverwindow, [](const SwayWindow& w) { return w.focused; }, patience,
        events));
    const int cx = ownwindow.rect.x + ownwindow.rect.width / 2;
    const int cy = ownwindow.rect.y + ownwindow.rect.height / 2;
    ASSERT_TRUE(receiverwindow.rect.contains(cx, cy)) << "the receiver should lie under ours";
    // Each window shows at its place with a later frame: first the receiver, behind, then
    // ours above it.
    EXPECT_TRUE(waitpixel(receiverwindow.rect.x + 2, receiverwindow.rect.y + 2, magenta));
    EXPECT_TRUE(waitfor([&] { return pixelat(cx, cy) != magenta; }))
        << "the focused window covers ours";
    ASSERT_TRUE(swaycommand("workspace vantorello-other"));
    EXPECT_NE(pixelat(cx, cy), -1);
    SwayWindow moved;
    EXPECT_TRUE(waitwindow(
        getpid(), moved, [](const SwayWindow& w) { return w.sticky; }, patience, events));
    ASSERT_TRUE(swaycommand("workspace 1"));
    notontop->trigger();
    EXPECT_TRUE(waitwindow(
        getpid(), ownwindow, [](const SwayWindow& w) { return !w.sticky; }, patience, events));
}

} // namespace
} // namespace vantorello::waylandtest

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A native window on the private sway, whatever the caller's platform.
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
