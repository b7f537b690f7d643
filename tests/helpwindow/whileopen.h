// Drives a modal HelpWindow from inside its own event loop: the check runs once the window is up
// and exposed, and the window is closed afterwards if the check left it open, so a failing
// test never hangs in the modal loop.
#pragma once

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "helpwindow/helpwindow.h"

namespace vantorello::testsupport {

inline HelpWindow* openhelpwindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* helpwindow = qobject_cast<HelpWindow*>(w); helpwindow && helpwindow->isVisible())
            return helpwindow;
    return nullptr;
}

inline void whileopen(std::function<void(HelpWindow&)> check) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, check] {
        HelpWindow* helpwindow = openhelpwindow();
        if (!helpwindow && clock->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!helpwindow) {
            ADD_FAILURE() << "no help window came up";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<HelpWindow*>(w))
                    w->close();
            return;
        }
        QPointer<HelpWindow> guard(helpwindow);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(helpwindow));
        check(*helpwindow);
        if (guard)
            guard->close();
    });
    timer->start();
}

} // namespace vantorello::testsupport
