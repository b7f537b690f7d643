// The main window over the X11 desktop, beside another client's window that sees every press
// and release: for the captures (Get, Record clicks) that must take presses over it.
#pragma once

#include <memory>

#include <QRect>

#include "platform/x11/x11desktop.h"
#include "windowfixture.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include "support/xobserver.h"

namespace vantorello::testSupport {

struct BesideAnotherClient : ::testing::Test {
    X11Desktop desktop;
    ActionTable table;
    FixedRandom random{{0.5}};
    RunEngine engine{table, desktop, random};
    XObserver other{700, 500, 240, 160};
    std::unique_ptr<MainWindow> mainWindow;

    void SetUp() override {
        ASSERT_TRUE(desktop.ok()) << desktop.error();
        mainWindow = std::make_unique<MainWindow>(
            table, engine, desktop, [] {}, QString());
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
        // The other window is clear of ours.
        ASSERT_FALSE(mainWindow->frameGeometry().intersects(QRect(700, 500, 240, 160)));
    }
    template <typename T> T* find(const char* name) { return child<T>(*mainWindow, name); }
};

} // namespace vantorello::testSupport
