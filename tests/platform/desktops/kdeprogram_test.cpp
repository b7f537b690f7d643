// The real program on a private headless KDE Plasma compositor, started as a user starts
// it. With KWin's fake input lent to it, its run clicks and types into a native Wayland
// window of the test's own without any question, and F6, pressed on the compositor, stops
// and starts the run through Plasma's global shortcuts without reaching that window, as a
// key chosen in F6's place (Ctrl+Alt+S) does when F6 then does nothing. Where
// KWin lends it no fake input, the run goes through the desktop portal instead, which on
// KDE asks an ordinary program nothing; F6 works there too, pressed through a portal session
// of the test's own.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/textcodec.h"
#include "desktopreceiver.h"
#include "kwinfakeinput.h"
#include "platform/portal/remotedesktopportal.h"
#include "support/actionsets.h"

namespace vantorello::desktoptest {
namespace {

constexpr std::uint32_t functionKeySix = 64; // KEY_F6
// KEY_LEFTCTRL, KEY_LEFTALT, KEY_S
constexpr std::initializer_list<std::uint32_t> controlAltS = {29, 56, 31};

// The test's own keyboard, the user's hand: KWin's fake input where the session lends it to
// every client, else a remote desktop session of the portal's (which KDE grants unasked).
class TestKeyboard {
  public:
    virtual ~TestKeyboard() = default;
    virtual bool ok() const = 0;
    virtual void press(std::uint32_t key) = 0;
};

class CompositorKeyboard : public TestKeyboard {
  public:
    bool ok() const override { return m_input.ok(); }
    void press(std::uint32_t key) override { m_input.press(key); }
    void chord(std::initializer_list<std::uint32_t> keys) { m_input.chord(keys); }

  private:
    KWinFakeInput m_input;
};

class PortalKeyboard : public TestKeyboard {
  public:
    PortalKeyboard() : m_portal(QDBusConnection::sessionBus()) {
        QString token, failure;
        m_ok = m_portal.available() &&
               m_portal.open(token, failure) == portal::RemoteDesktopPortal::Outcome::Granted;
    }
    bool ok() const override { return m_ok; }
    void press(std::uint32_t key) override {
        m_portal.setKeycode(key, true);
        m_portal.setKeycode(key, false);
    }

  private:
    portal::RemoteDesktopPortal m_portal;
    bool m_ok = false;
};

const auto said = [](const char* what) {
    return [what](const std::string& line) { return endsWith(line, what); };
};

const std::string text = "Quick {Brown} fox: 5 € and #42 ~x_y! é";
const std::vector<testSupport::SetAction> actions = {{1, "Left Click", 150, 950, 0, ""},
                                                     {2, "Right Click", 1101, 902, 0, ""},
                                                     {3, "Middle Click", 1279, 1023, 0, ""},
                                                     {4, "Write text", 60, 1000, 0, text}};
const std::vector<std::string> clicks = {"press left 150 950",     "release left 150 950",
                                         "press right 1101 902",   "release right 1101 902",
                                         "press middle 1279 1023", "release middle 1279 1023"};

bool fakeInputLent() {
    const char* lent = std::getenv("KWIN_WAYLAND_NO_PERMISSION_CHECKS");
    return lent && std::strcmp(lent, "1") == 0;
}

TEST(KdeProgram, RunClicksAndTypesIntoANativeWindow) {
    auto receiver = startReceiverWindow();
    ASSERT_TRUE(receiver);
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, actions);
    ChildProcess program({VANTORELLO_PROGRAM, "--autostart", "--verbose", set});
    const int at = program.waitLine(said("Automation started"));
    ASSERT_GE(at, 0) << "the run did not start";
    std::size_t from = 0;
    EXPECT_TRUE(receivedClicks(*receiver, clicks, from));
    EXPECT_TRUE(receivedText(*receiver, decodeUtf8("Quick {Brown} fox: 5 € and #42 ~x_y! "), from));
    EXPECT_GE(program.waitLine(said("Not typed: é (not on the keyboard layout)"), patience,
                               static_cast<std::size_t>(at) + 1),
              0);
}

TEST(KdeProgram, F6StopsAndStartsTheRunThroughPlasmasShortcuts) {
    auto receiver = startReceiverWindow();
    ASSERT_TRUE(receiver);
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", 150, 950, 0, ""}});
    ChildProcess program({VANTORELLO_PROGRAM, "--autostart", "--verbose", set});
    int at = program.waitLine(said("Automation started"));
    ASSERT_GE(at, 0);
    std::unique_ptr<TestKeyboard> keyboard;
    if (fakeInputLent())
        keyboard = std::make_unique<CompositorKeyboard>();
    else
        keyboard = std::make_unique<PortalKeyboard>();
    ASSERT_TRUE(keyboard->ok());
    for (int round = 0; round < 2; ++round) {
        keyboard->press(functionKeySix);
        at = program.waitLine(said("Automation stopped"), patience,
                              static_cast<std::size_t>(at) + 1);
        ASSERT_GE(at, 0) << "F6 did not stop the run";
        keyboard->press(functionKeySix);
        at = program.waitLine(said("Automation started"), patience,
                              static_cast<std::size_t>(at) + 1);
        ASSERT_GE(at, 0) << "F6 did not start the run";
    }
    // The run it started clicks as before, and the window under it never saw the key.
    const std::size_t from = receiver->lines().size();
    EXPECT_GE(receiver->waitLine("press left 150 950", patience, from), 0);
    for (const std::string& line : receiver->lines())
        EXPECT_NE(line, "key F6");
}

TEST(KdeProgram, TheDesktopEndingTheRemoteControlStopsTheRunAndSaysSo) {
    if (fakeInputLent())
        GTEST_SKIP() << "the run goes through fake input here, not the portal";
    auto receiver = startReceiverWindow();
    ASSERT_TRUE(receiver);
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", 150, 950, 0, ""}});
    ChildProcess program({VANTORELLO_PROGRAM, "--autostart", "--verbose", set});
    const int at = program.waitLine(said("Automation started"));
    ASSERT_GE(at, 0);
    ASSERT_GE(receiver->waitLine("press left 150 950"), 0);
    ASSERT_GE(closePortalSessions("org.freedesktop.impl.portal.desktop.kde"), 1);
    const int ended = program.waitLine(
        said("The desktop ended the remote control; start again to be asked again"), patience,
        static_cast<std::size_t>(at) + 1);
    ASSERT_GE(ended, 0);
    // The run stopped: no click follows, and it does not start again by itself.
    EXPECT_LT(receiver->waitLine("press left 150 950", 3000, receiver->lines().size()), 0);
    for (std::size_t line = static_cast<std::size_t>(ended) + 1; line < program.lines().size();
         ++line)
        EXPECT_FALSE(endsWith(program.lines()[line], "Automation started"));
}

TEST(KdeProgram, AChosenKeyStopsAndStartsTheRunInF6sPlace) {
    if (!fakeInputLent())
        GTEST_SKIP() << "the test presses keys through fake input, which KWin does not lend here";
    auto receiver = startReceiverWindow();
    ASSERT_TRUE(receiver);
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", 150, 950, 0, ""}});
    ChildProcess program(
        {VANTORELLO_PROGRAM, "--autostart", "--verbose", "--hotkey", "ctrl+alt+s", set});
    ASSERT_GE(program.waitLine(said("Ctrl+Alt+S starts and stops this window's run")), 0);
    int at = program.waitLine(said("Automation started"));
    ASSERT_GE(at, 0);
    CompositorKeyboard keyboard;
    ASSERT_TRUE(keyboard.ok());
    // F6 is no key of the program's now: the run goes on.
    keyboard.press(functionKeySix);
    EXPECT_LT(program.waitLine(said("Automation stopped"), 1500, static_cast<std::size_t>(at) + 1),
              0)
        << "F6 stopped the run";
    keyboard.chord(controlAltS);
    at = program.waitLine(said("Automation stopped"), patience, static_cast<std::size_t>(at) + 1);
    ASSERT_GE(at, 0) << "Ctrl+Alt+S did not stop the run";
    keyboard.chord(controlAltS);
    at = program.waitLine(said("Automation started"), patience, static_cast<std::size_t>(at) + 1);
    ASSERT_GE(at, 0) << "Ctrl+Alt+S did not start the run";
}

} // namespace
} // namespace vantorello::desktoptest

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
