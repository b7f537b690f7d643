// Record clicks with real input: the X11 desktop takes the pointer, real presses over another
// client's window fill the actions one by one, Esc ends it, and that window sees none of them.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "besideanotherclient.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include "support/xwindow.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <thread>

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

struct Recording : BesideAnotherClient {
    void SetUp() override {
        BesideAnotherClient::SetUp();
        if (HasFatalFailure())
            return;
        // Every slot runs something before, so what the recording leaves shows.
        for (int nb = 1; nb < nbActions; ++nb) {
            table[nb].active = checkChecked;
            table[nb].setKind("Write text");
            table[nb].text = "before";
        }
        inspect(*mainWindow).showSlot(1);
    }
    QString status() { return find<QLabel>("statusLabel")->text(); }

    // A press and its release there, and the window's word that it was taken.
    void pressAt(int x, int y, unsigned button, const char* said) {
        Display* dpy = other.display();
        XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
        testSupport::button(dpy, button, true);
        testSupport::button(dpy, button, false);
        ASSERT_TRUE(waitFor([&] { return status() == said; }))
            << said << ", not " << status().toStdString();
    }
    void escape() {
        mainWindow->activateWindow();
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == mainWindow.get(); }));
        Display* dpy = other.display();
        const KeyCode esc = XKeysymToKeycode(dpy, XK_Escape);
        XTestFakeKeyEvent(dpy, esc, True, CurrentTime);
        XTestFakeKeyEvent(dpy, esc, False, CurrentTime);
        XFlush(dpy);
    }
    static void sleepMs(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QTest::qWait(5);
    }
};

} // namespace

TEST_F(Recording, PressesFillTheActionsWithPlaceKindAndWaitUntilEsc) {
    find<QAction>("recordClicksItem")->trigger();
    ASSERT_EQ(status(), "Recorded 0 clicks; Esc ends");
    EXPECT_FALSE(find<QAction>("recordClicksItem")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("getButton")->isEnabled());

    // Gaps of 2 s, 0.3 s, 1 s and 2 s: 2, 0, 1 and 2 steps of a second, so waits of 1, 0,
    // 0 and 1 (a run performs the next action one step after the wait's last).
    QElapsedTimer clock;
    clock.start();
    pressAt(710, 510, 1, "Recorded 1 click; Esc ends");
    sleepMs(2000);
    pressAt(750, 530, 3, "Recorded 2 clicks; Esc ends");
    sleepMs(300);
    pressAt(800, 560, 1, "Recorded 3 clicks; Esc ends");
    // The second press of a double click fills nothing new.
    Display* dpy = other.display();
    XTestFakeMotionEvent(dpy, -1, 801, 561, CurrentTime);
    testSupport::button(dpy, 1, true);
    testSupport::button(dpy, 1, false);
    ASSERT_TRUE(waitFor([&] { return table[3].kindName() == "Left Double Click"; }));
    EXPECT_EQ(status(), "Recorded 3 clicks; Esc ends");
    sleepMs(1000);
    pressAt(820, 600, 2, "Recorded 4 clicks; Esc ends");
    // The panel shows the action just filled.
    EXPECT_EQ(find<QLabel>("actionNumber")->text(), "4");
    EXPECT_EQ(find<QLineEdit>("xField")->text(), "820");
    sleepMs(2000);
    escape();
    ASSERT_TRUE(waitFor([&] { return status() == "Recorded 4 clicks"; })) << status().toStdString();

    struct Expected {
        std::int32_t x, y;
        const char* kind;
        std::int32_t interval;
    } expected[] = {
        {710, 510, "Left Click", 1},
        {750, 530, "Right Click", 0},
        {800, 560, "Left Double Click", 0},
        {820, 600, "Middle Click", 1},
    };
    for (int nb = 1; nb <= 4; ++nb) {
        const Expected& e = expected[nb - 1];
        EXPECT_EQ(table[nb].x, e.x) << nb;
        EXPECT_EQ(table[nb].y, e.y) << nb;
        EXPECT_EQ(table[nb].kindName(), e.kind) << nb;
        EXPECT_EQ(table[nb].interval, e.interval) << nb << " after " << clock.elapsed() << " ms";
        EXPECT_EQ(table[nb].active, checkChecked) << nb;
    }
    for (int nb = 5; nb < nbActions; ++nb)
        EXPECT_EQ(table[nb].active, checkUnchecked) << nb;
    // None of the presses reached the window under the pointer.
    EXPECT_TRUE(other.buttons().empty());
    EXPECT_TRUE(find<QAction>("recordClicksItem")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("getButton")->isEnabled());
    EXPECT_EQ(find<QLineEdit>("xField")->text(), "820");

    // The pointer is given back: the next click is the other window's.
    testSupport::click(dpy, 720, 520);
    EXPECT_EQ(other.waitFor([](const auto& e) { return e.size() >= 2; }).size(), 2u);
    QTest::qWait(100);
    EXPECT_EQ(table[1].x, 710);
}

TEST_F(Recording, EscBeforeAnyPressChangesNothing) {
    const ActionTable before = table;
    find<QAction>("recordClicksItem")->trigger();
    ASSERT_EQ(status(), "Recorded 0 clicks; Esc ends");
    escape();
    ASSERT_TRUE(waitFor([&] { return status() == "No clicks recorded"; }));
    EXPECT_EQ(table, before);
    testSupport::click(other.display(), 720, 520);
    EXPECT_EQ(other.waitFor([](const auto& e) { return e.size() >= 2; }).size(), 2u);
}

// The start button (here by its key, since the pointer is taken) ends the recording, keeps
// what it took, and the run's own clicks are not recorded.
TEST_F(Recording, StartingARunEndsTheRecording) {
    find<QAction>("recordClicksItem")->trigger();
    pressAt(760, 540, 1, "Recorded 1 click; Esc ends");
    auto* start = find<QPushButton>("startButton");
    start->setFocus(Qt::TabFocusReason);
    mainWindow->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == mainWindow.get(); }));
    Display* dpy = other.display();
    const KeyCode space = XKeysymToKeycode(dpy, XK_space);
    XTestFakeKeyEvent(dpy, space, True, CurrentTime);
    XTestFakeKeyEvent(dpy, space, False, CurrentTime);
    XFlush(dpy);
    ASSERT_TRUE(waitFor([&] { return inspect(*mainWindow).running(); }));
    EXPECT_EQ(table[1].x, 760);
    EXPECT_EQ(table[2].active, checkUnchecked);
    // The run's first click arrives in the other window.
    ASSERT_TRUE(waitFor([&] { return !other.settle(0).empty(); }, 3000));
    inspect(*mainWindow).stop();
    EXPECT_EQ(table[1].x, 760);
    EXPECT_EQ(table[1].kindName(), "Left Click");
}
