// The main window over the X11 desktop, driven by real keys and clicks through XTest: for
// tests where what matters is how the window takes a user's input.
#pragma once

#include <memory>

#include <QLineEdit>

#include "platform/x11/x11desktop.h"
#include "windowfixture.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include "support/realinput.h"

namespace vantorello::testsupport {

struct RealWindow : ::testing::Test {
    X11Desktop desktop;
    ActionTable table;
    testsupport::FixedRandom random{{0.5}};
    RunEngine engine{table, desktop, random};
    std::unique_ptr<MainWindow> mainwindow;
    testsupport::RealInput input;

    void SetUp() override {
        ASSERT_TRUE(desktop.ok()) << desktop.error();
        ASSERT_NE(input.display(), nullptr);
        mainwindow = std::make_unique<MainWindow>(
            table, engine, desktop, [] {}, QString());
        mainwindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainwindow.get()));
        mainwindow->activateWindow();
        ASSERT_TRUE(waitfor([this] { return QApplication::activeWindow() == mainwindow.get(); }));
    }
    void TearDown() override {
        if (mainwindow && mainwindow->running())
            mainwindow->dostop();
        mainwindow.reset();
    }
    // A fresh table and window, for the next case of a table of cases.
    void reopen() {
        TearDown();
        table = ActionTable{};
        SetUp();
    }

    template <typename T> T* find(const char* name) { return child<T>(*mainwindow, name); }

    void clickon(QWidget* w) {
        const QPoint at = w->mapToGlobal(w->rect().center());
        input.click(at.x(), at.y());
    }
    // A click into the field, everything in it selected and the text typed over it.
    void typeinto(QLineEdit* field, const std::string& text) {
        clickon(field);
        ASSERT_TRUE(waitfor([field] { return field->hasFocus(); }));
        input.control(XK_a);
        input.type(text);
        ASSERT_TRUE(waitfor([&] { return field->text().toStdString() == text; }))
            << field->text().toStdString();
    }
};

} // namespace vantorello::testsupport
