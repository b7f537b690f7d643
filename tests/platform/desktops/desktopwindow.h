// The main window over a real GNOME or KDE desktop in the test's own process, for what only
// the window shows (Get's fields, the readout, the status line, the menu).
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

#include "desktopreceiver.h"

namespace vantorello::desktoptest {

// Handles the window's events until the condition holds; false when ms passed first.
inline bool waitFor(const std::function<bool()>& condition, int ms = patience) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

template <typename T> T* childOf(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace vantorello::desktoptest
