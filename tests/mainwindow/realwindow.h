// The main window over the X11 desktop, driven by real keys and clicks through XTest: for
// tests where what matters is how the window takes a user's input.
#pragma once

#include <memory>

#include <QLineEdit>

#include "platform/x11/x11desktop.h"
#include "windowfixture.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include "support/realinput.h"

namespace vantorello::testSupport {

struct RealWindow : ::testing::Test {
    X11Desktop desktop;
    ActionTable table;
    testSupport::FixedRandom random{{0.5}};
    RunEngine engine{table, desktop, random};
    std::unique_ptr<MainWindow> mainWindow;
    testSupport::RealInput input;

    void SetUp() override {
        ASSERT_TRUE(desktop.ok()) << desktop.error();
        ASSERT_NE(input.display(), nullptr);
        mainWindow = std::make_unique<MainWindow>(
            table, engine, desktop, [] {}, QString());
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
        mainWindow->activateWindow();
        ASSERT_TRUE(waitFor([this] { return QApplication::activeWindow() == mainWindow.get(); }));
    }
    void TearDown() override {
        if (mainWindow && inspect(*mainWindow).running())
            inspect(*mainWindow).stop();
        mainWindow.reset();
    }
    // A fresh table and window, for the next case of a table of cases.
    void reopen() {
        TearDown();
        table = ActionTable{};
        SetUp();
    }

    template <typename T> T* find(const char* name) { return child<T>(*mainWindow, name); }

    // The last slot, which the editor never shows, made active: a run that the button or F6
    // starts has something to do, and the panel stays as the test left it.
    void activateHiddenSlot() {
        Slot& hidden = table[nbActions];
        hidden.active = checkChecked;
        hidden.setKind("Nothing");
        hidden.interval = 1000;
    }

    void clickOn(QWidget* w) {
        const QPoint at = w->mapToGlobal(w->rect().center());
        input.click(at.x(), at.y());
    }
    // A click into the field, everything in it selected and the text typed over it.
    void typeInto(QLineEdit* field, const std::string& text) {
        clickOn(field);
        ASSERT_TRUE(waitFor([field] { return field->hasFocus(); }));
        input.control(XK_a);
        input.type(text);
        ASSERT_TRUE(waitFor([&] { return field->text().toStdString() == text; }))
            << field->text().toStdString();
    }
};

} // namespace vantorello::testSupport
