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

namespace vantorello::waylandTest {
namespace {

using wayland::WaylandInput;

// Writes the code point in upper-case hexadecimal with at least four digits, so 'a' gives "key
// U+0061" and 🙂 gives "key U+1F642". Eight digits at most still fit in the buffer.
std::string keyLine(char32_t ch) {
    char line[32];
    std::snprintf(line, sizeof line, "key U+%04X", static_cast<unsigned>(ch));
    return line;
}

// Every test gets a fixture of its own, so no receiver lines or capture state pass from one test
// to the next. Tests act through m_input and judge mostly by the lines the receiver prints, with
// positions counted from the window's corner there and from the screen's corner in m_input.
class WaylandInputTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use m_receiver and
    // m_window without checking them again.
    void SetUp() override {
        ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "run through tools/with-sway.sh";
        // The devices first, as the program makes them at start-up: a window that comes
        // later takes up the seat's pointer and keyboard as it starts.
        ASSERT_TRUE(m_input.connect()) << m_input.error();
        m_receiver = startReceiver({"receiver"}, m_window);
        ASSERT_TRUE(m_receiver) << "the receiver window did not come up";
        // The pointer goes to the middle of the window, and the receiver must confirm it. Each
        // test therefore starts with the pointer already inside.
        m_input.movePointer(m_window.rect.x + m_window.rect.width / 2,
                            m_window.rect.y + m_window.rect.height / 2);
        ASSERT_GE(waitLine("pointer in"), 0);
    }

    // Waits for a line of the receiver, handling the test's own connection meanwhile.
    int waitLine(const std::function<bool(const std::string&)>& test, std::size_t from = 0,
                 int ms = patience) {
        // The wait also watches the connection's descriptor, so events for the test's own client,
        // such as those for the capture sheet, are handled while the receiver is still silent. The
        // result is the index of the line, negative when the time runs out. Note that ms and from
        // change places between the two calls.
        return m_receiver->waitLine(test, ms, from, m_input.eventSource(),
                                    [this] { m_input.dispatch(); });
    }
    int waitLine(const std::string& text, std::size_t from = 0) {
        return waitLine([&](const std::string& l) { return l == text; }, from);
    }

    // Handles the connection until the condition holds.
    bool waitFor(const std::function<bool()>& condition, int ms = patience) {
        // The deadline is fixed once and the time left is worked out again on each turn, so a
        // stream of unrelated events cannot stretch the wait beyond ms.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // One sync and dispatch come before the first look, so the condition is judged on fresh
        // state even when it already holds or ms is 0.
        m_input.sync();
        m_input.dispatch();
        while (!condition()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return false;
            // Sleeps until the connection has something to read or the remaining time is over; the
            // condition is looked at again after either.
            pollfd p{m_input.eventSource(), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left));
            m_input.dispatch();
        }
        return true;
    }

    // A click at the window's own coordinates; the index of the receiver's press line.
    int clickAt(int x, int y, std::uint32_t button = wayland::leftButton) {
        // Taken before the click, so that a press line from an earlier click is not mistaken for
        // this one.
        const std::size_t from = m_receiver->lines().size();
        m_input.movePointer(m_window.rect.x + x, m_window.rect.y + y);
        m_input.click(button);
        const char* name = button == wayland::leftButton    ? "left"
                           : button == wayland::rightButton ? "right"
                                                            : "middle";
        const std::string press =
            std::string("press ") + name + " " + std::to_string(x) + " " + std::to_string(y);
        // Accepts the first new press line whatever its button and place. The callers compare its
        // text themselves, so a click that lands wrong shows up as a difference and not as a
        // timeout.
        return waitLine(
            [&](const std::string& l) { return l.rfind("press ", 0) == 0 || l == press; }, from);
    }

    // Sends the whole text first and only then reads the answers, so characters are typed without
    // waiting for the receiver in between. Lines other than "key " ones are passed over, but the
    // key lines must match the text one for one and in order.
    void typeAndCheck(const std::string& text) {
        const std::size_t from = m_receiver->lines().size();
        for (char32_t ch : decodeUtf8(text))
            m_input.typeCharacter(ch);
        const std::u32string expected = decodeUtf8(text);
        // One before the first new line, because each search starts at at + 1. With 12 lines
        // already there, at is 11 and the first search starts at 12.
        int at = static_cast<int>(from) - 1;
        for (char32_t ch : expected) {
            at = waitLine([](const std::string& l) { return l.rfind("key ", 0) == 0; },
                          static_cast<std::size_t>(at + 1));
            ASSERT_GE(at, 0) << "typing \"" << text << "\" stopped before " << keyLine(ch);
            ASSERT_EQ(m_receiver->lines()[static_cast<std::size_t>(at)], keyLine(ch))
                << "typing \"" << text << "\"";
        }
    }

    std::unique_ptr<ChildProcess> m_receiver;
    SwayWindow m_window;
    WaylandInput m_input;
};

// The size comes from the configuration that the private sway is started with.
// PositionsBeyondTheScreenStopAtItsEdge counts on the same 1280 by 1024.
TEST_F(WaylandInputTest, OneOutputOfTheConfiguredSize) {
    const auto areas = m_input.outputAreas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 0);
    EXPECT_EQ(areas[0].y, 0);
    EXPECT_EQ(areas[0].width, 1280);
    EXPECT_EQ(areas[0].height, 1024);
}

TEST_F(WaylandInputTest, ClicksLandWhereSentWithTheirButton) {
    // The last two cases are the window's corner pixels. Coordinates count from 0, so width - 1
    // and height - 1 are the last ones still inside.
    const struct {
        int x, y;
        std::uint32_t button;
        const char* line;
    } cases[] = {
        {10, 10, wayland::leftButton, "left"},
        {200, 150, wayland::rightButton, "right"},
        {333, 77, wayland::middleButton, "middle"},
        {0, 0, wayland::leftButton, "left"},
        {m_window.rect.width - 1, m_window.rect.height - 1, wayland::leftButton, "left"},
    };
    for (const auto& c : cases) {
        const int at = clickAt(c.x, c.y, c.button);
        ASSERT_GE(at, 0) << "no press at " << c.x << "," << c.y;
        const std::string want =
            std::string("press ") + c.line + " " + std::to_string(c.x) + " " + std::to_string(c.y);
        EXPECT_EQ(m_receiver->lines()[static_cast<std::size_t>(at)], want);
        // Dropping the five letters of "press" keeps the rest with its leading space: "press left
        // 10 10" becomes "release left 10 10".
        const std::string release = "release" + want.substr(5);
        EXPECT_GE(waitLine(release, static_cast<std::size_t>(at)), 0) << release;
        std::int32_t x, y;
        // Outside a capture the call returns false but still fills in the last position sent,
        // which is what the next two lines compare.
        EXPECT_FALSE(m_input.pointerPosition(x, y)) << "no live position outside a capture";
        EXPECT_EQ(x, m_window.rect.x + c.x);
        EXPECT_EQ(y, m_window.rect.y + c.y);
    }
}

TEST_F(WaylandInputTest, PositionsBeyondTheScreenStopAtItsEdge) {
    // Each coordinate is limited by itself: in the first case x goes from -50 to 0 while y stays
    // 20. On a screen of 1280 by 1024 the last pixel is 1279, 1023, hence the wanted values for
    // 5000 and 99999.
    const struct {
        int x, y, wantX, wantY;
    } cases[] = {{-50, 20, 0, 20}, {20, -9, 20, 0}, {5000, 30, 1279, 30}, {40, 99999, 40, 1023}};
    for (const auto& c : cases) {
        m_input.movePointer(c.x, c.y);
        std::int32_t x, y;
        m_input.pointerPosition(x, y);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
}

TEST_F(WaylandInputTest, TypesEveryCharacterExactly) {
    // The click is there to give the window the keyboard. Typing has to wait for "focus in", as
    // keys sent earlier would go elsewhere.
    ASSERT_GE(clickAt(50, 50), 0);
    ASSERT_GE(waitLine("focus in"), 0);
    std::string ascii;
    // The 95 printable ASCII characters, from the space to the tilde; 0x7f itself is the delete
    // control character and stays out.
    for (char c = 0x20; c < 0x7f; ++c)
        ascii += c;
    for (const std::string& text : {std::string("café €5 żółw 日本"), ascii,
                                    std::string("Hello, World! 123"), std::string("ÀÉÎõü ß ¿¡ «»"),
                                    std::string("Ωμέγα Русский 한국어 🙂 ١٢٣")})
        typeAndCheck(text);
}

TEST_F(WaylandInputTest, MoreCharactersThanKeysAllArriveRight) {
    ASSERT_GE(clickAt(50, 50), 0);
    ASSERT_GE(waitLine("focus in"), 0);
    // More distinct characters than the keyboard has free keys, and then the first ones
    // again, which by then have given their keys away.
    std::string text;
    // 200 neighbouring ideographs, U+4E00 to U+4EC7, each three bytes long in UTF-8.
    for (char32_t ch = 0x4e00; ch < 0x4e00 + 200; ++ch)
        text += encodeUtf8(std::u32string(1, ch));
    // The 30 bytes are exactly the first ten ideographs, so the cut does not split a character.
    // The two characters before them lie outside the range above and are new to the keyboard as
    // well.
    text += "日本 a" + text.substr(0, 30);
    typeAndCheck(text);
}

TEST_F(WaylandInputTest, CaptureTakesThePressAndTheWindowSeesNothing) {
    std::uint32_t pressed = 0;
    int presses = 0;
    // Ends the capture from inside the press callback, when the release is still to come. The loop
    // below therefore waits for capturing() to turn false, not just for the callback.
    m_input.onPress = [&](std::uint32_t button) {
        pressed = button;
        ++presses;
        m_input.endCapture();
    };
    for (const std::uint32_t button : {wayland::leftButton, wayland::rightButton}) {
        presses = 0;
        // Remembered before the sheet goes up, so the check at the end of the round covers
        // everything the receiver printed during the capture.
        const std::size_t from = m_receiver->lines().size();
        ASSERT_TRUE(m_input.startCapture());
        const int x = m_window.rect.x + 120, y = m_window.rect.y + 90;
        m_input.movePointer(x, y);
        // The sheet follows the pointer: the position is live while it is up.
        std::int32_t px = 0, py = 0;
        ASSERT_TRUE(waitFor([&] { return m_input.pointerPosition(px, py); }));
        EXPECT_EQ(px, x);
        EXPECT_EQ(py, y);
        m_input.click(button);
        ASSERT_TRUE(waitFor([&] { return !m_input.capturing(); })) << "press or release not taken";
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(pressed, button);
        // The capture is over, so this is the remembered position; it must still be the place of
        // the captured press.
        m_input.pointerPosition(px, py);
        EXPECT_EQ(px, x);
        EXPECT_EQ(py, y);
        // The next click goes through, and is the first the window hears of.
        const int at = clickAt(7, 8);
        ASSERT_GE(at, 0);
        EXPECT_EQ(m_receiver->lines()[static_cast<std::size_t>(at)], "press left 7 8");
        // clickAt only searches from its own start, so a press that had slipped through the sheet
        // earlier would go unnoticed there. This loop looks at all lines between the start of the
        // capture and that click.
        for (std::size_t i = from; i < static_cast<std::size_t>(at); ++i)
            EXPECT_EQ(m_receiver->lines()[i].find("press"), std::string::npos)
                << m_receiver->lines()[i];
    }
}

TEST_F(WaylandInputTest, CaptureKeptAfterThePressTakesTheNextOneToo) {
    int presses = 0;
    // Unlike the test before, the callback leaves the capture running, so the sheet must stay up
    // for a second press.
    m_input.onPress = [&](std::uint32_t) { ++presses; };
    ASSERT_TRUE(m_input.startCapture());
    m_input.movePointer(m_window.rect.x + 30, m_window.rect.y + 30);
    m_input.click(wayland::leftButton);
    // The first press is waited for before the second click is sent, so each click is seen to be
    // taken separately.
    ASSERT_TRUE(waitFor([&] { return presses == 1; }));
    m_input.click(wayland::middleButton);
    ASSERT_TRUE(waitFor([&] { return presses == 2; }));
    EXPECT_TRUE(m_input.capturing());
    // No event is handled between this call and the next check, so with no button held endCapture
    // itself must clear the state.
    m_input.endCapture();
    EXPECT_FALSE(m_input.capturing());
    const int at = clickAt(9, 9);
    ASSERT_GE(at, 0);
    EXPECT_EQ(m_receiver->lines()[static_cast<std::size_t>(at)], "press left 9 9");
}

} // namespace
} // namespace vantorello::waylandTest
