/*
 * Moves and clicks through X11Desktop and checks the outcome from outside, with xdotool for the
 * pointer position and an XObserver window for button events. The clicks are aimed inside that
 * window, which spans 100 to 500 by 100 to 400.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/x11/x11desktop.h"
#include "support/xobserver.h"

using namespace vantorello;
using testSupport::XInput;
using testSupport::XObserver;

namespace {

// Returns the command's whole standard output, or an empty string when popen fails.
std::string run(const char* command) {
    std::string out;
    if (FILE* p = popen(command, "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p))
            out += buffer;
        pclose(p);
    }
    return out;
}

// True once n clicks have come, a press and a release each; more events also pass, so callers
// check the exact count.
auto pairs(std::size_t n) {
    return [n](const std::vector<XInput>& e) { return e.size() >= 2 * n; };
}

} // namespace

TEST(X11Pointer, MovesWhereAnotherClientSeesIt) {
    X11Desktop d;
    ASSERT_TRUE(d.ok()) << d.error();
    ASSERT_TRUE(d.movePointer({321, 234}));
    Point p;
    ASSERT_TRUE(d.pointerPosition(p));
    EXPECT_EQ(p.x, 321);
    EXPECT_EQ(p.y, 234);
    // This rfind matches only at the start of the output, and the closing space keeps y:2345 from
    // passing as 234.
    EXPECT_EQ(run("xdotool getmouselocation").rfind("x:321 y:234 ", 0), 0u);
}

TEST(X11Clicks, ArriveWithTheirButtonAtTheRootPosition) {
    X11Desktop d;
    XObserver observer(100, 100, 400, 300);
    const struct {
        MouseButton ours;
        unsigned int button;
        int x, y;
    } cases[] = {{MouseButton::Left, Button1, 150, 120},
                 {MouseButton::Right, Button3, 300, 200},
                 {MouseButton::Middle, Button2, 420, 380}};
    for (const auto& c : cases) {
        observer.clear();
        d.movePointer({c.x, c.y});
        d.click(c.ours);
        const auto& e = observer.waitFor(pairs(1));
        ASSERT_EQ(e.size(), 2u) << c.button;
        EXPECT_EQ(e[0].type, ButtonPress);
        EXPECT_EQ(e[1].type, ButtonRelease);
        for (const auto& ev : e) {
            EXPECT_EQ(ev.button, c.button);
            EXPECT_EQ(ev.rootX, c.x);
            EXPECT_EQ(ev.rootY, c.y);
        }
        // The wait above ends with the second event, so this one gives a surplus event time to
        // show.
        EXPECT_EQ(observer.settle(100).size(), 2u);
    }
}

TEST(X11Clicks, ADoubleClickIsTwoPressReleasePairs) {
    X11Desktop d;
    XObserver observer(100, 100, 400, 300);
    d.movePointer({200, 200});
    d.click(MouseButton::Left);
    d.click(MouseButton::Left);
    const auto& e = observer.waitFor(pairs(2));
    ASSERT_EQ(e.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(e[i].type, i % 2 ? ButtonRelease : ButtonPress);
        EXPECT_EQ(e[i].button, static_cast<unsigned>(Button1));
    }
}
