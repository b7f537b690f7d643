// The start/stop key chosen in the window with real keys through the X11 desktop: pressed in
// the dialog it takes F6's place at once; one that another client grabbed is refused with the
// reason and the key held before stays in force.
#include <QDialog>
#include <QLabel>
#include <QSettings>

#include <initializer_list>

#include "mainwindow/usersettings.h"
#include "realwindow.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// Modifiers and key pressed in order and let go the other way round, as fingers do.
void chord(Display* dpy, std::initializer_list<KeySym> keys) {
    for (KeySym k : keys)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, k), True, CurrentTime);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, *k), False, CurrentTime);
    XFlush(dpy);
}

void forgetChosenKey() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vantorello"),
              QStringLiteral("vantorello"))
        .remove(QStringLiteral("keys/startStop"));
}

struct RealStartStopKey : RealWindow {
    void SetUp() override {
        forgetChosenKey();
        RealWindow::SetUp();
    }
    void TearDown() override {
        RealWindow::TearDown();
        forgetChosenKey();
    }
    QString status() { return find<QLabel>("statusLabel")->text(); }
    bool running() { return inspect(*mainWindow).running(); }

    // Opens the dialog, presses the keys there and then Return; handled runs before Return.
    void chooseInDialog(std::initializer_list<KeySym> keys, const char* shown,
                        const std::function<void(QDialog&)>& beforeReturn = {},
                        const std::function<void(QDialog&)>& afterReturn = {}) {
        const auto answer = onNextModal<QDialog>([&](QDialog& dialog) {
            dialog.activateWindow();
            ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &dialog; }));
            auto* field = child<QLabel>(dialog, "keyField");
            ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
            chord(input.display(), keys);
            ASSERT_TRUE(waitFor([&] { return field->text() == shown; }))
                << field->text().toStdString();
            if (beforeReturn)
                beforeReturn(dialog);
            input.tap(XK_Return);
            if (afterReturn)
                afterReturn(dialog);
            else
                EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
        });
        find<QAction>("startStopKeyItem")->trigger();
    }
};

TEST_F(RealStartStopKey, PressedInTheDialogItStartsAndStopsARunAndOneHeldElsewhereIsRefused) {
    activateHiddenSlot();
    Display* dpy = input.display();
    EXPECT_EQ(status(), "F6 starts and stops this window's run");
    chooseInDialog({XK_Control_L, XK_Alt_L, XK_s}, "Ctrl+Alt+S");
    EXPECT_EQ(status(), "Ctrl+Alt+S starts and stops this window's run");

    // F6 is no longer the program's; the chosen key starts and stops the run.
    chord(dpy, {XK_F6});
    QTest::qWait(300);
    EXPECT_FALSE(running());
    chord(dpy, {XK_Control_L, XK_Alt_L, XK_s});
    ASSERT_TRUE(waitFor([&] { return running(); }));
    chord(dpy, {XK_Control_L, XK_Alt_L, XK_s});
    ASSERT_TRUE(waitFor([&] { return !running(); }));

    // Another client grabs Ctrl+Alt+P once it was pressed in the dialog (a grabbed key never
    // reaches the dialog): OK refuses it with the reason and the dialog stays.
    const KeyCode p = XKeysymToKeycode(dpy, XK_p);
    const Window root = DefaultRootWindow(dpy);
    chooseInDialog(
        {XK_Control_L, XK_Alt_L, XK_p}, "Ctrl+Alt+P",
        [&](QDialog&) {
            XGrabKey(dpy, p, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
            XSync(dpy, False);
        },
        [&](QDialog& dialog) {
            auto* problem = child<QLabel>(dialog, "problemLabel");
            EXPECT_TRUE(waitFor([&] {
                return problem->isVisible() &&
                       problem->text() == "Ctrl+Alt+P belongs to another program; choose another";
            })) << problem->text().toStdString();
            EXPECT_TRUE(dialog.isVisible());
            input.tap(XK_Escape);
            EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
        });
    XUngrabKey(dpy, p, ControlMask | Mod1Mask, root);
    XSync(dpy, False);
    EXPECT_EQ(status(), "Automation stopped") << "the refusal was the dialog's alone";
    EXPECT_EQ(UserSettings().startStopKey(), KeyCombination::fromText("ctrl+alt+s"));
    chord(dpy, {XK_Control_L, XK_Alt_L, XK_s});
    EXPECT_TRUE(waitFor([&] { return running(); })) << "the key held before is in force";
}

} // namespace
