// Get with real input: the X11 desktop takes the pointer, a real right-button press over
// another client's window ends the capture, and that window sees neither press nor release.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "besideanotherclient.h"
#include "mainwindow/statecheckbox.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include "support/xwindow.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

using RealCapture = BesideAnotherClient;

TEST_F(RealCapture, ARightPressOverAnotherWindowSetsThePosition) {
    auto* get = find<QPushButton>("getButton");
    QTest::mouseClick(get, Qt::LeftButton);
    ASSERT_TRUE(inspect(*mainWindow).capturing());
    EXPECT_EQ(find<QLabel>("statusLabel")->text(),
              "Click anywhere with any button to set the position (Esc cancels)");

    Display* dpy = other.display();
    XTestFakeMotionEvent(dpy, -1, 777, 555, CurrentTime);
    testSupport::button(dpy, 3, true);
    ASSERT_TRUE(waitFor([&] { return !inspect(*mainWindow).capturing(); }));
    testSupport::button(dpy, 3, false);
    QTest::qWait(150);

    EXPECT_EQ(find<QLineEdit>("xField")->text(), "777");
    EXPECT_EQ(find<QLineEdit>("yField")->text(), "555");
    EXPECT_EQ(table[1].x, 777);
    EXPECT_EQ(table[1].y, 555);
    EXPECT_EQ(table[1].active, checkChecked);
    EXPECT_EQ(find<StateCheckBox>("activeCheck")->checkState(), Qt::Checked);
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "Position set to (777 , 555)");
    EXPECT_TRUE(get->isVisible());
    EXPECT_TRUE(other.settle(200).empty());

    // Afterwards presses reach the window again, so it would have seen the first one.
    testSupport::button(dpy, 1, true);
    testSupport::button(dpy, 1, false);
    EXPECT_EQ(other.waitFor([](const auto& e) { return e.size() >= 2; }).size(), 2u);
    QTest::qWait(100);
    EXPECT_EQ(table[1].x, 777);
}

TEST_F(RealCapture, APointerHeldByAnotherProgramLeavesGetInPlace) {
    Display* dpy = other.display();
    ASSERT_EQ(XGrabPointer(dpy, other.window(), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    XSync(dpy, False);
    auto* get = find<QPushButton>("getButton");
    QTest::mouseClick(get, Qt::LeftButton);
    EXPECT_FALSE(inspect(*mainWindow).capturing());
    EXPECT_TRUE(get->isVisible());
    EXPECT_EQ(find<QLabel>("statusLabel")->text(),
              "The mouse is held by another program; press Get again");
    XUngrabPointer(dpy, CurrentTime);
    XSync(dpy, False);

    // Once the pointer is free, Get works.
    QTest::mouseClick(get, Qt::LeftButton);
    EXPECT_TRUE(inspect(*mainWindow).capturing());
    XTestFakeMotionEvent(dpy, -1, 10, 20, CurrentTime);
    testSupport::button(dpy, 1, true);
    testSupport::button(dpy, 1, false);
    ASSERT_TRUE(waitFor([&] { return !inspect(*mainWindow).capturing(); }));
    EXPECT_EQ(table[1].x, 10);
    EXPECT_EQ(table[1].y, 20);
}

// The press Get waits for and the run's own clicks never meet: starting a run ends an armed
// Get, so the run's first click reaches the window under the pointer.
TEST_F(RealCapture, StartingARunEndsAnArmedGetAndItsFirstClickArrives) {
    // Slot 1 clicks in the middle of the other window at every tick; the panel shows it.
    table[1].active = checkChecked;
    table[1].setKind("Left Click");
    table[1].x = 820;
    table[1].y = 580;
    table[1].interval = 5;
    inspect(*mainWindow).showSlot(1);

    auto* get = find<QPushButton>("getButton");
    auto* start = find<QPushButton>("startButton");
    QTest::mouseClick(get, Qt::LeftButton);
    ASSERT_TRUE(inspect(*mainWindow).capturing());
    start->setFocus(Qt::TabFocusReason);
    mainWindow->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == mainWindow.get(); }));
    Display* dpy = other.display();
    // Space on the focused start button, as real keys.
    const KeyCode space = XKeysymToKeycode(dpy, XK_space);
    XTestFakeKeyEvent(dpy, space, True, CurrentTime);
    XTestFakeKeyEvent(dpy, space, False, CurrentTime);
    XFlush(dpy);
    ASSERT_TRUE(waitFor([&] { return inspect(*mainWindow).running(); }));

    EXPECT_FALSE(inspect(*mainWindow).capturing());
    EXPECT_TRUE(get->isVisibleTo(mainWindow.get()));
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "Automation started; Get was cancelled");
    // The first tick clicks in the other window; the capture would have swallowed it.
    auto pressed = [&] {
        const auto& e = other.settle(0);
        return std::any_of(e.begin(), e.end(), [](const auto& i) { return i.type == ButtonPress; });
    };
    ASSERT_TRUE(waitFor(pressed, 3000)) << "the run's first click did not arrive; status "
                                        << find<QLabel>("statusLabel")->text().toStdString();
    const auto& seen = other.buttons();
    EXPECT_EQ(seen.front().rootX, 820);
    EXPECT_EQ(seen.front().rootY, 580);
    inspect(*mainWindow).stop();
    EXPECT_EQ(table[1].x, 820); // the click was no capture
}

// During a run Get cannot be armed, not even through its accessible press.
TEST_F(RealCapture, GetCannotBeArmedDuringARun) {
    inspect(*mainWindow).start();
    auto* get = find<QPushButton>("getButton");
    EXPECT_FALSE(get->isEnabled());
    QTest::mouseClick(get, Qt::LeftButton);
    get->click();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(get);
    ASSERT_NE(a, nullptr);
    if (QAccessibleActionInterface* actions = a->actionInterface())
        actions->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(200);
    EXPECT_FALSE(inspect(*mainWindow).capturing());
    // The pointer is free: a press reaches the other window.
    Display* dpy = other.display();
    XTestFakeMotionEvent(dpy, -1, 800, 560, CurrentTime);
    testSupport::button(dpy, 1, true);
    testSupport::button(dpy, 1, false);
    EXPECT_TRUE(waitFor([&] { return other.settle(0).size() >= 2; }));
    inspect(*mainWindow).stop();
}

} // namespace
