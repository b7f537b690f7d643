// "Goto Website" with the real X11 desktop: a stand-in xdg-open first on PATH writes down
// the arguments it was given.
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "helpwindow/helpabout.h"
#include "platform/x11/x11desktop.h"
#include "support/standinopener.h"
#include "support/xwindow.h"
#include "whileopen.h"

namespace vantorello {
namespace {

// whileOpen() only arms a timer, so the lambda runs later, inside the loop that showAbout() enters
// at the end. Arming it after showAbout() would be too late, because that call returns only once
// the window is closed.
TEST(HelpWindowOpener, GotoWebsiteOpensTheAddressAsOneArgumentAndStaysOpen) {
    testSupport::StandInOpener opener;
    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    testSupport::whileOpen([&](HelpWindow& helpWindow) {
        // A real click on the button.
        testSupport::XConnection x;
        // The button's centre is turned into screen coordinates, because the click goes through
        // the X server and not straight to the widget.
        const QPoint on =
            helpWindow.websiteButton->mapToGlobal(helpWindow.websiteButton->rect().center());
        testSupport::click(x.dpy, on.x(), on.y());
        EXPECT_EQ(opener.arguments([] { QTest::qWait(20); }),
                  (std::vector<std::string>{"1", "https://vantorello.example/"}));
        EXPECT_TRUE(helpWindow.isVisible());
        // The same window must still be the one found, so closing it and opening another would
        // fail too.
        EXPECT_EQ(testSupport::openHelpWindow(), &helpWindow);
    });
    showAbout(desktop);
}

TEST(HelpWindowOpener, WithoutABrowserAMessageShowsTheAddressToCopy) {
    testSupport::StandInOpener opener(3);
    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    testSupport::whileOpen([&](HelpWindow& helpWindow) {
        QString said;
        bool selectable = false;
        // The message is modal: it is read and closed from inside its own loop.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // Stopped before the box is accepted, so the text is taken down once.
                    look.stop();
                    said = box->text();
                    selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
                    box->accept();
                }
        });
        // Polling has to be running before the click: once the message is up, control stays in its
        // loop and only a timer can reach it.
        look.start(20);
        testSupport::XConnection x;
        const QPoint on =
            helpWindow.websiteButton->mapToGlobal(helpWindow.websiteButton->rect().center());
        testSupport::click(x.dpy, on.x(), on.y());
        // Waits up to 150 * 20 ms = 3 s; if no message comes, the text stays empty and the
        // comparison below fails.
        for (int i = 0; i < 150 && said.isEmpty(); ++i)
            QTest::qWait(20);
        EXPECT_EQ(said, "No browser could be started. Copy the address into one:\n\n"
                        "https://vantorello.example/");
        EXPECT_TRUE(selectable);
        EXPECT_EQ(opener.arguments([] { QTest::qWait(20); }),
                  (std::vector<std::string>{"1", "https://vantorello.example/"}));
        EXPECT_TRUE(helpWindow.isVisible());
    });
    showAbout(desktop);
}

} // namespace
} // namespace vantorello
