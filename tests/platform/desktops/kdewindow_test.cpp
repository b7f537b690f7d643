// The main window as a native window on the private headless KDE Plasma, over the real KDE
// desktop (KWin's fake input): Get takes the next press through the overlay while the
// window under it sees nothing, and stay on top keeps the window above one that is raised,
// as KWin itself reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/actiontable.h"
#include "core/runengine.h"
#include "desktopwindow.h"
#include "kwinfakeinput.h"
#include "kwinscript.h"
#include "mainwindow/mainwindow.h"
#include "platform/kde/kdedesktop.h"
#include "support/fixedrandom.h"

namespace vantorello::desktoptest {
namespace {

class KdeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.connect()) << m_desktop.error();
        ASSERT_TRUE(m_desktop.usesFakeInput());
        m_receiver = startReceiverWindow(fullScreenReceiver());
        ASSERT_TRUE(m_receiver);
        m_window = std::make_unique<MainWindow>(m_table, m_engine, m_desktop, nullptr, QString());
        m_window->show();
        ASSERT_TRUE(waitFor([&] {
            const auto own = kwinWindowOf(getpid());
            return own && own->width > 0;
        }));
        ASSERT_TRUE(m_hand.ok());
    }
    void TearDown() override { m_window.reset(); }
    virtual bool fullScreenReceiver() const { return true; }

    ActionTable m_table;
    testSupport::FixedRandom m_random;
    KdeDesktop m_desktop{QDBusConnection::sessionBus()};
    RunEngine m_engine{m_table, m_desktop, m_random};
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ChildProcess> m_receiver;
    KWinFakeInput m_hand; // the user's
};

TEST_F(KdeWindowTest, GetTakesThePressThroughTheOverlayAndTheWindowUnderSeesNothing) {
    auto* get = childOf<QPushButton>(*m_window, "getButton");
    auto* x = childOf<QLineEdit>(*m_window, "xField");
    auto* y = childOf<QLineEdit>(*m_window, "yField");
    auto* readout = childOf<QLabel>(*m_window, "pointerLabel");
    ASSERT_TRUE(get && x && y && readout);
    const auto own = kwinWindowOf(getpid());
    ASSERT_TRUE(own);
    // A place on the receiver that our window does not cover.
    const int px = 1203, py = 977;
    ASSERT_FALSE(own->contains(px, py));
    const std::size_t from = m_receiver->lines().size();
    get->click();
    // The overlay is up once the compositor has taken it.
    QTest::qWait(500);
    m_hand.click(px, py);
    ASSERT_TRUE(waitFor([&] { return get->isVisible() && x->text() == QString::number(px); }))
        << "the press never came: " << x->text().toStdString();
    EXPECT_EQ(y->text(), QString::number(py));
    EXPECT_EQ(m_table[1].x, px);
    EXPECT_EQ(m_table[1].y, py);
    // Wayland shows no live pointer: the readout gives the position taken, starred.
    EXPECT_TRUE(waitFor([&] { return readout->text() == QStringLiteral("(1203 , 977)*"); }))
        << readout->text().toStdString();
    EXPECT_LT(m_receiver->waitLine([](const std::string& l) { return l.rfind("press", 0) == 0; },
                                   500, from),
              0)
        << "the receiver saw Get's press";
    // With the overlay gone, the next press reaches the receiver.
    ASSERT_TRUE(waitFor([&] { return !m_desktop.pointerIsLive(); }));
    QTest::qWait(300);
    m_hand.click(px - 3, py - 3);
    EXPECT_GE(m_receiver->waitLine("press left 1200 974", patience, from), 0);
}

// An ordinary window to be raised: an active full-screen one would lie above ours anyway.
class KdeStayOnTopTest : public KdeWindowTest {
    bool fullScreenReceiver() const override { return false; }
};

TEST_F(KdeStayOnTopTest, KeepsTheWindowAboveOneThatIsRaised) {
    auto* onTop = childOf<QAction>(*m_window, "onTopItem");
    auto* notOnTop = childOf<QAction>(*m_window, "notOnTopItem");
    auto* status = childOf<QLabel>(*m_window, "statusLabel");
    ASSERT_TRUE(onTop && notOnTop && status);
    onTop->trigger();
    EXPECT_FALSE(onTop->isEnabled());
    EXPECT_TRUE(notOnTop->isEnabled());
    EXPECT_NE(status->text(), QStringLiteral("this desktop cannot keep a window on top"));
    std::optional<KWinWindow> own;
    ASSERT_TRUE(waitFor([&] {
        own = kwinWindowOf(getpid());
        return own && own->keepAbove;
    })) << "KWin never kept the window above";
    // The receiver, raised and given the focus as a user's click would, stays below ours.
    ASSERT_TRUE(activateWindowOf(m_receiver->pid()));
    std::optional<KWinWindow> receiver;
    ASSERT_TRUE(waitFor([&] {
        receiver = kwinWindowOf(m_receiver->pid());
        return receiver && receiver->active;
    }));
    own = kwinWindowOf(getpid());
    ASSERT_TRUE(own);
    EXPECT_GT(own->stackPosition, receiver->stackPosition);

    notOnTop->trigger();
    EXPECT_TRUE(onTop->isEnabled());
    EXPECT_TRUE(waitFor([&] {
        own = kwinWindowOf(getpid());
        return own && !own->keepAbove;
    })) << "the window stayed above";
}

} // namespace
} // namespace vantorello::desktoptest

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A native window on the private KWin, whatever the caller's platform.
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
