// The main window as a native window on the private headless GNOME, over the real portal
// desktop: Get takes the next press through the full-screen sheet while the window under it
// sees nothing, and stay on top, which GNOME lets no program have, says so and leaves the
// menu as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

#include "core/actiontable.h"
#include "core/runengine.h"
#include "desktopwindow.h"
#include "mainwindow/mainwindow.h"
#include "mutterinput.h"
#include "platform/portal/portaldesktop.h"
#include "support/fixedrandom.h"

namespace vantorello::desktoptest {
namespace {

class GnomeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.available());
        m_receiver = startReceiverWindow();
        ASSERT_TRUE(m_receiver);
        m_window = std::make_unique<MainWindow>(m_table, m_engine, m_desktop, nullptr, QString());
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // Settled, as a window the user is about to use: it has the keyboard, the receiver
        // no longer.
        ASSERT_TRUE(waitFor([&] { return m_window->isActiveWindow(); }));
        ASSERT_GE(m_receiver->waitLine("focus out"), 0);
        ASSERT_TRUE(m_hand.ok());
    }
    void TearDown() override { m_window.reset(); }

    static bool isPress(const std::string& line) { return line.rfind("press", 0) == 0; }

    // The sheet Get puts over the monitor, once it is shown.
    static QWidget* shownSheet() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != nullptr && widget->isVisible() &&
                widget->windowTitle() == QStringLiteral("Vantorello: click to pick a position"))
                return widget;
        return nullptr;
    }

    ActionTable m_table;
    testSupport::FixedRandom m_random;
    PortalDesktop m_desktop{QDBusConnection::sessionBus()};
    RunEngine m_engine{m_table, m_desktop, m_random};
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ChildProcess> m_receiver;
    MutterInput m_hand; // the user's
};

// Get as a user does it: the sheet comes, the hand goes to the place over it and presses
// there. Near each corner, in the middle, and over our own window; each time the exact place
// is taken and the receiver under the sheet hears nothing of the press.
TEST_F(GnomeWindowTest, GetTakesEachPressAtItsExactPlaceAndTheWindowUnderSeesNothing) {
    auto* get = childOf<QPushButton>(*m_window, "getButton");
    auto* x = childOf<QLineEdit>(*m_window, "xField");
    auto* y = childOf<QLineEdit>(*m_window, "yField");
    auto* readout = childOf<QLabel>(*m_window, "pointerLabel");
    ASSERT_TRUE(get && x && y && readout);
    // Mutter puts our window's corner at 50,50.
    const QPoint ourWindow(200, 300);
    for (const QPoint place : {QPoint(1203, 977), QPoint(2, 3), QPoint(1277, 2), QPoint(1, 1021),
                               QPoint(1278, 1022), QPoint(640, 512), ourWindow}) {
        SCOPED_TRACE(QStringLiteral("%1 , %2").arg(place.x()).arg(place.y()).toStdString());
        const std::size_t from = m_receiver->lines().size();
        get->click();
        QWidget* sheet = nullptr;
        ASSERT_TRUE(waitFor([&] { return (sheet = shownSheet()) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return sheet->isActiveWindow(); }));
        EXPECT_EQ(sheet->width(), 1280);
        EXPECT_EQ(sheet->height(), 1024);
        // As long as a hand takes to get there: a press sooner may be refused, not misplaced.
        QTest::qWait(1000);
        m_hand.move(std::clamp(place.x() - 40, 0, 1279), std::clamp(place.y() + 30, 0, 1023));
        QTest::qWait(100);
        m_hand.click(place.x(), place.y());
        ASSERT_TRUE(waitFor([&] { return get->isVisible(); })) << "Get never took the press";
        EXPECT_EQ(x->text().toInt(), place.x());
        EXPECT_EQ(y->text().toInt(), place.y());
        EXPECT_EQ(m_table[1].x, place.x());
        EXPECT_EQ(m_table[1].y, place.y());
        const QString shown = QStringLiteral("(%1 , %2)*").arg(place.x()).arg(place.y());
        EXPECT_TRUE(waitFor([&] { return readout->text() == shown; }))
            << readout->text().toStdString();
        // The sheet has gone with the release, and the receiver heard nothing of the press.
        EXPECT_TRUE(waitFor([&] { return shownSheet() == nullptr; }));
        EXPECT_LT(m_receiver->waitLine([](const std::string& l) { return isPress(l); }, 300, from),
                  0)
            << "the receiver saw Get's press";
    }
    // With the sheet gone, the next press reaches the receiver where the hand put it.
    const std::size_t from = m_receiver->lines().size();
    QTest::qWait(300);
    m_hand.click(1200, 974);
    EXPECT_GE(m_receiver->waitLine("press left 1200 974", patience, from), 0);
}

// A press that comes before the desktop has told where the pointer is over the sheet (the
// pointer has not moved since the sheet came, and the desktop was still growing it into
// place): taken, so the window under sees nothing, but not given a place the program cannot
// know; the status line says what to do, and the next press after a move is taken exactly.
TEST_F(GnomeWindowTest, GetRefusesAPressWhosePlaceIsNotYetKnownAndTakesTheNextExactly) {
    auto* get = childOf<QPushButton>(*m_window, "getButton");
    auto* x = childOf<QLineEdit>(*m_window, "xField");
    auto* y = childOf<QLineEdit>(*m_window, "yField");
    auto* status = childOf<QLabel>(*m_window, "statusLabel");
    ASSERT_TRUE(get && x && y && status);
    // Where the sheet covers it however small it starts.
    m_hand.move(700, 560);
    QTest::qWait(200);
    const std::size_t from = m_receiver->lines().size();
    get->click();
    QWidget* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = shownSheet()) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return sheet->isActiveWindow(); }));
    m_hand.clickHere();
    const QString notice = QStringLiteral("Not taken: the desktop had not yet told where the "
                                          "pointer is; move it a little and press again");
    ASSERT_TRUE(waitFor([&] { return status->text() == notice || get->isVisible(); }));
    if (get->isVisible()) {
        // The desktop was quick enough to say where: then it must be the place.
        EXPECT_EQ(x->text().toInt(), 700);
        EXPECT_EQ(y->text().toInt(), 560);
        std::printf("note: the desktop told the place before the first press\n");
    } else {
        EXPECT_NE(x->text().toInt(), 700);
        EXPECT_TRUE(shownSheet() != nullptr);
        QTest::qWait(1000);
        m_hand.click(705, 566);
        ASSERT_TRUE(waitFor([&] { return get->isVisible(); }));
        EXPECT_EQ(x->text().toInt(), 705);
        EXPECT_EQ(y->text().toInt(), 566);
        EXPECT_EQ(status->text().toStdString(), "Position set to (705 , 566)");
    }
    EXPECT_TRUE(waitFor([&] { return shownSheet() == nullptr; }));
    EXPECT_LT(m_receiver->waitLine([](const std::string& l) { return isPress(l); }, 300, from), 0)
        << "the receiver saw a press meant for Get";
}

TEST_F(GnomeWindowTest, StayOnTopSaysItCannotAndLeavesTheMenuAsItWas) {
    auto* onTop = childOf<QAction>(*m_window, "onTopItem");
    auto* notOnTop = childOf<QAction>(*m_window, "notOnTopItem");
    auto* status = childOf<QLabel>(*m_window, "statusLabel");
    ASSERT_TRUE(onTop && notOnTop && status);
    onTop->trigger();
    EXPECT_EQ(status->text(), QStringLiteral("this desktop cannot keep a window on top"));
    EXPECT_TRUE(onTop->isEnabled());
    EXPECT_FALSE(notOnTop->isEnabled());
}

} // namespace
} // namespace vantorello::desktoptest

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
