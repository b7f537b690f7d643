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

namespace vantorello::testSupport {

inline HelpWindow* openHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* helpWindow = qobject_cast<HelpWindow*>(w); helpWindow && helpWindow->isVisible())
            return helpWindow;
    return nullptr;
}

inline void whileOpen(std::function<void(HelpWindow&)> check) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, check] {
        HelpWindow* helpWindow = openHelpWindow();
        if (!helpWindow && clock->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!helpWindow) {
            ADD_FAILURE() << "no help window came up";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<HelpWindow*>(w))
                    w->close();
            return;
        }
        QPointer<HelpWindow> guard(helpWindow);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(helpWindow));
        check(*helpWindow);
        if (guard)
            guard->close();
    });
    timer->start();
}

} // namespace vantorello::testSupport
