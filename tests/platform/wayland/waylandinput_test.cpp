// Real input through the compositor's virtual pointer and keyboard into a native Wayland
// window of the test's own, and the capture sheet, on the private headless sway that the
// test command starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <poll.h>

#include "childprocess.h"
#include "core/textcodec.h"
#include "platform/wayland/waylandinput.h"
#include "receiverwindow.h"
#include "swaytree.h"

namespace vantorello::waylandtest {
namespace {

using wayland::WaylandInput;

std::string keyline(char32_t ch) {
    char line[32];
    std::snprintf(line, sizeof line, "key U+%04X", static_cast<unsigned>(ch));
    return line;
}

class WaylandInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "run through tools/with-sway.sh";
        // The devices first, as the program makes them at start-up: a window that comes
        // later takes up the seat's pointer and keyboard as it starts.
        ASSERT_TRUE(input.connect()) << input.error();
        receiver = startreceiver({"receiver"}, window);
        ASSERT_TRUE(receiver) << "the receiver window did not come up";
        input.movepointer(window.rect.x + window.rect.width / 2,
                          window.rect.y + window.rect.height / 2);
        ASSERT_GE(waitline("pointer in"), 0);
    }

    // Waits for a line of the receiver, handling the test's own connection meanwhile.
    int waitline(const std::function<bool(const std::string&)>& test, std::size_t from = 0,
                 int ms = patience) {
        return receiver->waitline(test, ms, from, input.eventsource(),
                                  [this] { input.dispatch(); });
    }
    int waitline(const std::string& text, std::size_t from = 0) {
        return waitline([&](const std::string& l) { return l == text; }, from);
    }

    // Handles the connection until the condition holds.
    bool waitfor(const std::function<bool()>& condition, int ms = patience) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        input.sync();
        input.dispatch();
        while (!condition()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return false;
            pollfd p{input.eventsource(), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left));
            input.dispatch();
        }
        return true;
    }

    // A click at the window's own coordinates; the index of the receiver's press line.
    int clickat(int x, int y, std::uint32_t button = wayland::leftbutton) {
        const std::size_t from = receiver->lines().size();
        input.movepointer(window.rect.x + x, window.rect.y + y);
        input.click(button);
        const char* name = button == wayland::leftbutton    ? "left"
                           : button == wayland::rightbutton ? "right"
                                                            : "middle";
        const std::string press =
            std::string("press ") + name + " " + std::to_string(x) + " " + std::to_string(y);
        return waitline(
            [&](const std::string& l) { return l.rfind("press ", 0) == 0 || l == press; }, from);
    }

    void typeandcheck(const std::string& text) {
        const std::size_t from = receiver->lines().size();
        for (char32_t ch : decodeutf8(text))
            input.typecharacter(ch);
        const std::u32string expected = decodeutf8(text);
        int at = static_cast<int>(from) - 1;
        for (char32_t ch : expected) {
            at = waitline([](const std::string& l) { return l.rfind("key ", 0) == 0; },
                          static_cast<std::size_t>(at + 1));
            ASSERT_GE(at, 0) << "typing \"" << text << "\" stopped before " << keyline(ch);
            ASSERT_EQ(receiver->lines()[static_cast<std::size_t>(at)], keyline(ch))
                << "typing \"" << text << "\"";
        }
    }

    std::unique_ptr<ChildProcess> receiver;
    SwayWindow window;
    WaylandInput input;
};

TEST_F(WaylandInputTest, OneOutputOfTheConfiguredSize) {
    const auto areas = input.outputareas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 0);
    EXPECT_EQ(areas[0].y, 0);
    EXPECT_EQ(areas[0].width, 1280);
    EXPECT_EQ(areas[0].height, 1024);
}

TEST_F(WaylandInputTest, ClicksLandWhereSentWithTheirButton) {
    const struct {
        int x, y;
        std::uint32_t button;
        const char* line;
    } cases[] = {
        {10, 10, wayland::leftbutton, "left"},
        {200, 150, wayland::rightbutton, "right"},
        {333, 77, wayland::middlebutton, "middle"},
        {0, 0, wayland::leftbutton, "left"},
        {window.rect.width - 1, window.rect.height - 1, wayland::leftbutton, "left"},
    };
    for (const auto& c : cases) {
        const int at = clickat(c.x, c.y, c.button);
        ASSERT_GE(at, 0) << "no press at " << c.x << "," << c.y;
        const std::string want =
            std::string("press ") + c.line + " " + std::to_string(c.x) + " " + std::to_string(c.y);
        EXPECT_EQ(receiver->lines()[static_cast<std::size_t>(at)], want);
        const std::string release = "release" + want.substr(5);
        EXPECT_GE(waitline(release, static_cast<std::size_t>(at)), 0) << release;
        std::int32_t x, y;
        EXPECT_FALSE(input.pointerposition(x, y)) << "no live position outside a capture";
        EXPECT_EQ(x, window.rect.x + c.x);
        EXPECT_EQ(y, window.rect.y + c.y);
    }
}

TEST_F(WaylandInputTest, PositionsBeyondTheScreenStopAtItsEdge) {
    const struct {
        int x, y, wantx, wanty;
    } cases[] = {{-50, 20, 0, 20}, {20, -9, 20, 0}, {5000, 30, 1279, 30}, {40, 99999, 40, 1023}};
    for (const auto& c : cases) {
        input.movepointer(c.x, c.y);
        std::int32_t x, y;
        input.pointerposition(x, y);
        EXPECT_EQ(x, c.wantx) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wanty) << c.x << "," << c.y;
    }
}

TEST_F(WaylandInputTest, TypesEveryCharacterExactly) {
    ASSERT_GE(clickat(50, 50), 0);
    ASSERT_GE(waitline("focus in"), 0);
    std::string ascii;
    for (char c = 0x20; c < 0x7f; ++c)
        ascii += c;
    for (const std::string& text : {std::string("café €5 żółw 日本"), ascii,
                                    std::string("Hello, World! 123"), std::string("ÀÉÎõü ß ¿¡ «»"),
                                    std::string("Ωμέγα Русский 한국어 🙂 ١٢٣")})
        typeandcheck(text);
}

TEST_F(WaylandInputTest, MoreCharactersThanKeysAllArriveRight) {
    ASSERT_GE(clickat(50, 50), 0);
    ASSERT_GE(waitline("focus in"), 0);
    // More distinct characters than the keyboard has free keys, and then the first ones
    // again, which by then have given their keys away.
    std::string text;
    for (char32_t ch = 0x4e00; ch < 0x4e00 + 200; ++ch)
        text += encodeutf8(std::u32string(1, ch));
    text += "日本 a" + text.substr(0, 30);
    typeandcheck(text);
}

TEST_F(WaylandInputTest, CaptureTakesThePressAndTheWindowSeesNothing) {
    std::uint32_t pressed = 0;
    int presses = 0;
    input.onpress = [&](std::uint32_t button) {
        pressed = button;
        ++presses;
        input.endcapture();
    };
    for (const std::uint32_t button : {wayland::leftbutton, wayland::rightbutton}) {
        presses = 0;
        const std::size_t from = receiver->lines().size();
        ASSERT_TRUE(input.startcapture());
        const int x = window.rect.x + 120, y = window.rect.y + 90;
        input.movepointer(x, y);
        // The sheet follows the pointer: the position is live while it is up.
        std::int32_t px = 0, py = 0;
        ASSERT_TRUE(waitfor([&] { return input.pointerposition(px, py); }));
        EXPECT_EQ(px, x);
        EXPECT_EQ(py, y);
        input.click(button);
        ASSERT_TRUE(waitfor([&] { return !input.capturing(); })) << "press or release not taken";
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(pressed, button);
        input.pointerposition(px, py);
        EXPECT_EQ(px, x);
        EXPECT_EQ(py, y);
        // The next click goes through, and is the first the window hears of.
        const int at = clickat(7, 8);
        ASSERT_GE(at, 0);
        EXPECT_EQ(receiver->lines()[static_cast<std::size_t>(at)], "press left 7 8");
        for (std::size_t i = from; i < static_cast<std::size_t>(at); ++i)
            EXPECT_EQ(receiver->lines()[i].find("press"), std::string::npos)
                << receiver->lines()[i];
    }
}

TEST_F(WaylandInputTest, CaptureKeptAfterThePressTakesTheNextOneToo) {
    int presses = 0;
    input.onpress = [&](std::uint32_t) { ++presses; };
    ASSERT_TRUE(input.startcapture());
    input.movepointer(window.rect.x + 30, window.rect.y + 30);
    input.click(wayland::leftbutton);
    ASSERT_TRUE(waitfor([&] { return presses == 1; }));
    input.click(wayland::middlebutton);
    ASSERT_TRUE(waitfor([&] { return presses == 2; }));
    EXPECT_TRUE(input.capturing());
    input.endcapture();
    EXPECT_FALSE(input.capturing());
    const int at = clickat(9, 9);
    ASSERT_GE(at, 0);
    EXPECT_EQ(receiver->lines()[static_cast<std::size_t>(at)], "press left 9 9");
}

} // namespace
} // namespace vantorello::waylandtest
