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
    testsupport::StandInOpener opener;
    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    testsupport::whileopen([&](HelpWindow& helpwindow) {
        // A real click on the button.
        testsupport::XConnection x;
        const QPoint on =
            helpwindow.websitebutton->mapToGlobal(helpwindow.websitebutton->rect().center());
        testsupport::click(x.dpy, on.x(), on.y());
        EXPECT_EQ(opener.arguments([] { QTest::qWait(20); }),
                  (std::vector<std::string>{"1", "https://vantorello.example/"}));
        EXPECT_TRUE(helpwindow.isVisible());
        EXPECT_EQ(testsupport::openhelpwindow(), &helpwindow);
    });
    showabout(desktop);
}

} // namespace
} // namespace vantorello
