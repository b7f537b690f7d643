// "Goto Website" with the real X11 desktop: a stand-in xdg-open first on PATH writes down
// the arguments it was given.
#include <string>
#include <vector>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "helpwindow/helpabout.h"
#include "platform/x11/x11desktop.h"
#include "support/standinopener.h"
#include "support/xwindow.h"
#include "whileopen.h"

namespace vantorello {
namespace {

TEST(HelpWindowOpener, GotoWebsiteOpensTheAddressAsOneArgumentAndStaysOpen) {
    testSupport::StandInOpener opener;
    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    testSupport::whileOpen([&](HelpWindow& helpWindow) {
        // A real click on the button.
        testSupport::XConnection x;
        const QPoint on =
            helpWindow.websiteButton->mapToGlobal(helpWindow.websiteButton->rect().center());
        testSupport::click(x.dpy, on.x(), on.y());
        EXPECT_EQ(opener.arguments([] { QTest::qWait(20); }),
                  (std::vector<std::string>{"1", "https://vantorello.example/"}));
        EXPECT_TRUE(helpWindow.isVisible());
        EXPECT_EQ(testSupport::openHelpWindow(), &helpWindow);
    });
    showAbout(desktop);
}

} // namespace
} // namespace vantorello
