#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/x11/x11desktop.h"
#include "support/recordingdesktop.h"
#include "support/xobserver.h"

using namespace vantorello;
using testsupport::XInput;
using testsupport::XObserver;

namespace {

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

auto pairs(std::size_t n) {
    return [n](const std::vector<XInput>& e) { return e.size() >= 2 * n; };
}

} // namespace

TEST(X11Pointer, MovesWhereAnotherClientSeesIt) {
    X11Desktop d;
    ASSERT_TRUE(d.ok()) << d.error();
    ASSERT_TRUE(d.SetCursorPos(321, 234));
    Point p;
    ASSERT_TRUE(d.GetCursorPos(p));
    EXPECT_EQ(p.x, 321);
    EXPECT_EQ(p.y, 234);
    EXPECT_EQ(run("xdotool getmouselocation").rfind("x:321 y:234 ", 0), 0u);
}

TEST(X11Clicks, ArriveWithTheirButtonAtTheRootPosition) {
    X11Desktop d;
    XObserver observer(100, 100, 400, 300);
    const struct {
        std::uint32_t flags;
        unsigned int button;
        int x, y;
    } cases[] = {{6, Button1, 150, 120}, {24, Button3, 300, 200}, {96, Button2, 420, 380}};
    for (const auto& c : cases) {
        observer.clear();
        d.SetCursorPos(c.x, c.y);
        d.mouse_event(c.flags, 0, 0, 0, 0);
        const auto& e = observer.waitfor(pairs(1));
        ASSERT_EQ(e.size(), 2u) << c.flags;
        EXPECT_EQ(e[0].type, ButtonPress);
        EXPECT_EQ(e[1].type, ButtonRelease);
        for (const auto& ev : e) {
            EXPECT_EQ(ev.button, c.button);
            EXPECT_EQ(ev.rootx, c.x);
            EXPECT_EQ(ev.rooty, c.y);
        }
        EXPECT_EQ(observer.settle(100).size(), 2u);
    }
}

TEST(X11Clicks, ADoubleClickIsTwoPressReleasePairs) {
    X11Desktop d;
    XObserver observer(100, 100, 400, 300);
    d.SetCursorPos(200, 200);
    d.mouse_event(6, 0, 0, 0, 0);
    d.mouse_event(6, 0, 0, 0, 0);
    const auto& e = observer.waitfor(pairs(2));
    ASSERT_EQ(e.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e[i].type, i % 2 ? ButtonRelease : ButtonPress);
        EXPECT_EQ(e[i].button, static_cast<unsigned>(Button1));
    }
}

// The lookups answer as the US table that the recording double uses.
TEST(X11Layout, LookupsGiveTheUsWindowsValues) {
    X11Desktop d;
    testsupport::RecordingDesktop us;
    for (int c = 0x20; c < 0x7F; ++c) {
        const char ch = static_cast<char>(c);
        EXPECT_EQ(d.VkKeyScanA(ch), us.VkKeyScanA(ch)) << ch;
        char oem = 0;
        d.CharToOemA(&ch, &oem);
        EXPECT_EQ(d.OemKeyScan(static_cast<std::uint8_t>(oem)) & 0xFF, us.OemKeyScan(c) & 0xFF)
            << ch;
    }
    EXPECT_EQ(d.VkKeyScanA('a'), 0x41);
    EXPECT_EQ(d.VkKeyScanA('B'), 0x142);
    EXPECT_EQ(d.OemKeyScan('a') & 0xFF, 0x1Eu);
    EXPECT_EQ(d.MapVirtualKeyA(VK_SHIFT, MAPVK_VK_TO_VSC), 0x2Au);
    EXPECT_EQ(d.VkKeyScanA(static_cast<char>(0xE9)), -1); // é has no key on a US layout
}
