// The real program on a private headless GNOME, started as a user starts it: at the run's
// start the desktop asks once (the test answers as a user would, by clicking in the
// question), then the run clicks and types into a native Wayland window of the test's own
// through the desktop portal. A declined question, or one answered without "Allow remote
// interaction", leaves the run stopped with a message that says what to do. GNOME 43 gives
// the program no start/stop key, and the run's start says so.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include <sys/types.h>

#include "core/textcodec.h"
#include "desktopreceiver.h"
#include "mutterinput.h"
#include "support/actionsets.h"

namespace vantorello::desktoptest {
namespace {

// Where GNOME's question puts its controls, centred on the 1280x1024 monitor.
constexpr int blankX = 640, blankY = 645; // a blank part, where a click changes nothing
constexpr int allowX = 830, allowY = 584; // the "Allow remote interaction" switch
constexpr int shareX = 853, shareY = 384;
constexpr int cancelX = 430, cancelY = 384;

// Clicks on a blank part of the question until the click no longer reaches the receiver
// underneath: the question is up then; a moment later it takes clicks.
bool waitForQuestion(MutterInput& input, ChildProcess& receiver) {
    const std::string missed =
        "press left " + std::to_string(blankX) + " " + std::to_string(blankY);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::size_t from = receiver.lines().size();
        input.click(blankX, blankY);
        if (receiver.waitLine(missed, 1000, from) < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// Presses the button that closes the question until the program says what it was waiting
// for: a click that comes while the question is still settling may be lost.
int closeQuestion(MutterInput& input, ChildProcess& program, int x, int y,
                  const std::function<bool(const std::string&)>& answered) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
    while (std::chrono::steady_clock::now() < deadline) {
        input.click(x, y);
        const int at = program.waitLine(answered, 5000);
        if (at >= 0)
            return at;
    }
    return -1;
}

std::string allLines(const ChildProcess& program) {
    std::string all = "the program said:";
    for (const std::string& line : program.lines())
        all += "\n  " + line;
    return all;
}

std::string lastLine(const ChildProcess& program) {
    return program.lines().empty() ? "(nothing)" : program.lines().back();
}

// Whether the desktop portal lists the global shortcuts interface.
bool offersGlobalShortcuts() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.portal.GlobalShortcuts") << QStringLiteral("version");
    return QDBusConnection::sessionBus().call(get).type() == QDBusMessage::ReplyMessage;
}

const auto said = [](const char* what) {
    return [what](const std::string& line) { return endsWith(line, what); };
};

constexpr const char* interactionOff =
    "Not started: switch on \"Allow remote interaction\" in the desktop's question, then start "
    "again";

// A program started on the set whose question was answered with "Allow remote interaction"
// on, and where its run started.
struct AllowedRun {
    std::unique_ptr<ChildProcess> program;
    int started = -1;     // the line "Automation started"
    std::size_t from = 0; // the receiver's first line after the answer
    std::string failure;
};

// Under load the switch's click can come while the question still settles and be lost; the
// program then says that interaction was off, as it should, and the user's way out is to be
// asked again: a new program, and a longer wait for the switch. So too when the first
// question of a new session, which starts the portal's GNOME backend, has not come after
// the wait (seen once in a full run on a loaded machine); a program that has ended is a
// failure at once.
AllowedRun startAllowed(MutterInput& input, ChildProcess& receiver, const std::string& set) {
    AllowedRun run;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        run.program = std::make_unique<ChildProcess>(
            std::vector<std::string>{VANTORELLO_PROGRAM, "--autostart", "--verbose", set});
        if (!waitForQuestion(input, receiver)) {
            run.program->waitLine([](const std::string&) { return false; }, 500);
            const bool ended = !run.program->running();
            run.failure = std::string(ended ? "the program ended before the desktop asked; "
                                            : "the question never came; ") +
                          allLines(*run.program);
            if (ended || attempt == 3)
                return run;
            std::fprintf(stderr, "attempt %d: the question did not come, asking again\n", attempt);
            continue;
        }
        input.click(allowX, allowY);
        // The switch takes its new state a moment after the click.
        std::this_thread::sleep_for(std::chrono::milliseconds(500 * attempt));
        run.from = receiver.lines().size();
        const int at = closeQuestion(input, *run.program, shareX, shareY, [](const std::string& l) {
            return endsWith(l, "Automation started") || endsWith(l, interactionOff);
        });
        if (at < 0) {
            run.failure = "the run did not start: " + lastLine(*run.program);
            return run;
        }
        if (endsWith(run.program->lines()[static_cast<std::size_t>(at)], "Automation started")) {
            run.started = at;
            return run;
        }
        std::fprintf(stderr, "attempt %d: the switch's click was lost, asking again\n", attempt);
    }
    run.failure = "the switch's click was lost three times";
    return run;
}

TEST(GnomeProgram, RunClicksAndTypesIntoANativeWindowOnceTheQuestionIsAnswered) {
    auto receiver = startReceiverWindow();
    ASSERT_TRUE(receiver);
    MutterInput input;
    ASSERT_TRUE(input.ok());
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    // é, ż and 日 are on no key of the US layout: left out, and named.
    const std::string text = "Quick {Brown} fox: 5 € and #42 ~x_y! é ż 日";
    testSupport::writeActionSet(set, {{1, "Left Click", 150, 950, 0, ""},
                                      {2, "Right Click", 1101, 902, 0, ""},
                                      {3, "Middle Click", 1279, 1023, 0, ""},
                                      {4, "Write text", 60, 1000, 0, text}});
    AllowedRun run = startAllowed(input, *receiver, set);
    ASSERT_GE(run.started, 0) << run.failure;
    ChildProcess& program = *run.program;
    const int at = run.started;
    std::size_t from = run.from;

    // The first click of the session is not lost to the seat's new device.
    EXPECT_TRUE(receivedClicks(*receiver,
                               {"press left 150 950", "release left 150 950",
                                "press right 1101 902", "release right 1101 902",
                                "press middle 1279 1023", "release middle 1279 1023"},
                               from));
    // The typing starts well after the question closed: no character is lost.
    EXPECT_TRUE(
        receivedText(*receiver, decodeUtf8("Quick {Brown} fox: 5 € and #42 ~x_y!   "), from));
    EXPECT_GE(program.waitLine(said("Not typed: é ż 日 (not on the keyboard layout)"), patience,
                               static_cast<std::size_t>(at) + 1),
              0);
    // GNOME 43 binds no start/stop key: where its portal has global shortcuts at all (handed
    // to KDE's backend, which has none outside Plasma), the run's start says so once.
    if (offersGlobalShortcuts()) {
        EXPECT_GE(program.waitLine(said("; start and stop a run with the button"), patience,
                                   static_cast<std::size_t>(at) + 1),
                  0)
            << allLines(program);
    }
    for (const std::string& line : program.lines())
        EXPECT_FALSE(endsWith(line, "starts and stops this window's run")) << line;
    // The run goes round: the first slot again, at its place.
    const int again = receiver->waitLine(
        [](const std::string& l) { return l.rfind("press", 0) == 0; }, patience, from);
    ASSERT_GE(again, 0);
    EXPECT_EQ(receiver->lines()[static_cast<std::size_t>(again)], "press left 150 950");
}

// The desktop's side of the remote control dies in the middle of a run: the portal's GNOME
// backend, which holds mutter's session, or the portal itself. Clicks can no longer arrive;
// the program must not go on as if they did.
class GnomeSideEnds : public ::testing::TestWithParam<const char*> {};

TEST_P(GnomeSideEnds, TheRunStopsAndSaysTheRemoteControlEnded) {
    auto receiver = startReceiverWindow();
    ASSERT_TRUE(receiver);
    MutterInput input;
    ASSERT_TRUE(input.ok());
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", 150, 950, 0, ""}});
    AllowedRun run = startAllowed(input, *receiver, set);
    ASSERT_GE(run.started, 0) << run.failure;
    ChildProcess& program = *run.program;
    const auto after = static_cast<std::size_t>(run.started) + 1;
    ASSERT_GE(receiver->waitLine("press left 150 950", patience, run.from), 0);
    // The process that owns the name on this session's own bus, started for this session.
    const QDBusReply<uint> pid =
        QDBusConnection::sessionBus().interface()->servicePid(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(pid.isValid()) << pid.error().message().toStdString();
    ASSERT_EQ(kill(static_cast<pid_t>(pid.value()), SIGKILL), 0);
    const int ended = program.waitLine(
        said("The desktop ended the remote control; start again to be asked again"), patience,
        after);
    ASSERT_GE(ended, 0) << allLines(program);
    EXPECT_GE(program.waitLine(said("Automation stopped"), patience, after), 0)
        << allLines(program);
    // Nothing more is sent, so nothing arrives, and the run does not start again by itself.
    EXPECT_LT(receiver->waitLine("press left 150 950", 3000, receiver->lines().size()), 0);
    for (std::size_t line = static_cast<std::size_t>(ended) + 1; line < program.lines().size();
         ++line)
        EXPECT_FALSE(endsWith(program.lines()[line], "Automation started"));
}

INSTANTIATE_TEST_SUITE_P(Killed, GnomeSideEnds,
                         ::testing::Values("org.freedesktop.impl.portal.desktop.gnome",
                                           "org.freedesktop.portal.Desktop"),
                         [](const ::testing::TestParamInfo<const char*>& name) {
                             return std::string(name.index == 0 ? "Backend" : "Portal");
                         });

struct Answer {
    const char* name;
    bool allowInteraction;
    int x, y;
    const char* message;
};

class GnomeQuestion : public ::testing::TestWithParam<Answer> {};

TEST_P(GnomeQuestion, AnAnswerWithoutInputLeavesTheRunStopped) {
    const Answer& answer = GetParam();
    auto receiver = startReceiverWindow();
    ASSERT_TRUE(receiver);
    MutterInput input;
    ASSERT_TRUE(input.ok());
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", 150, 950, 0, ""}});
    ChildProcess program({VANTORELLO_PROGRAM, "--autostart", "--verbose", set});
    ASSERT_TRUE(waitForQuestion(input, *receiver)) << allLines(program);
    if (answer.allowInteraction) {
        input.click(allowX, allowY);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_GE(closeQuestion(input, program, answer.x, answer.y, said(answer.message)), 0)
        << lastLine(program);
    // Nothing came through, and no run started.
    const std::size_t from = receiver->lines().size();
    EXPECT_LT(receiver->waitLine("press left 150 950", 3000, from), 0);
    for (const std::string& line : program.lines())
        EXPECT_FALSE(endsWith(line, "Automation started")) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GnomeQuestion,
    ::testing::Values(Answer{"Declined", true, cancelX, cancelY,
                             "Not started: the desktop's question was declined; start again to "
                             "be asked again"},
                      Answer{"SharedWithoutInteraction", false, shareX, shareY, interactionOff}),
    [](const ::testing::TestParamInfo<Answer>& answer) { return std::string(answer.param.name); });

} // namespace
} // namespace vantorello::desktoptest

int main(int argc, char** argv) {
    // The test's own input goes over the session bus through Qt.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
