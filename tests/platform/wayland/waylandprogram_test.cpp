// The real program on the private headless sway, started as a user starts it: its run clicks
// and types into a native Wayland window of the test's own, and F6, pressed on a keyboard
// of the test's own, stops and starts the run through sway.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "childprocess.h"
#include "core/textcodec.h"
#include "functionkey.h"
#include "receiverwindow.h"
#include "support/actionsets.h"
#include "swaytree.h"

namespace vantorello::waylandTest {
namespace {

// The receiver floats here, above the program's window.
constexpr int boxX = 600, boxy = 100, boxW = 500, boxH = 400;

// Puts the receiver at a fixed place, so the tests can work out screen positions from the box
// constants: an action at boxX + 40, boxy + 30 should arrive as "40 30". Returns null when the
// window does not come up or cannot be placed.
std::unique_ptr<ChildProcess> openReceiver() {
    SwayWindow w;
    auto r = startReceiver({"receiver", "#ff00ff"}, w);
    if (!r || !floatWindow(r->pid(), boxX, boxy, boxW, boxH))
        return nullptr;
    return r;
}

// The line expected from the receiver for one typed character: é gives "key U+00E9".
std::string keyLine(char32_t ch) {
    char line[32];
    std::snprintf(line, sizeof line, "key U+%04X", static_cast<unsigned>(ch));
    return line;
}

// The program's messages are compared by their end, so whatever stands before the message on the
// line does not matter. The size is tested first because the subtraction is unsigned and would
// wrap round for a line shorter than the tail.
bool endsWith(const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// Follows one whole round of the run in the receiver's lines: three clicks, the text, then the
// first click again.
TEST(WaylandProgram, RunClicksAndTypesIntoANativeWindow) {
    auto receiver = openReceiver();
    ASSERT_TRUE(receiver);
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    const std::string text = "café €5 żółw 日本 and ASCII: {Quick} (Brown) fox! #42 ~x_y";
    // The left click gives the window the keyboard, the text follows it.
    testSupport::writeActionSet(set, {{1, "Left Click", boxX + 40, boxy + 30, 0, ""},
                                      {2, "Right Click", boxX + 321, boxy + 222, 0, ""},
                                      {3, "Middle Click", boxX + 499, boxy + 399, 0, ""},
                                      {4, "Write text", boxX + 250, boxy + 200, 0, text}});
    // Declared after the receiver and the scratch folder, and so destroyed before them: the
    // program is not left running without its window or its file.
    ChildProcess program({VANTORELLO_PROGRAM, "--autostart", "--verbose", set});
    ASSERT_GE(
        program.waitLine([](const std::string& l) { return endsWith(l, "Automation started"); }),
        0);
    const std::vector<std::string> clicks = {"press left 40 30",     "release left 40 30",
                                             "press right 321 222",  "release right 321 222",
                                             "press middle 499 399", "release middle 499 399"};
    // The index moves to one past each line found and is carried on into the typing below, so
    // clicks, text and the second round must come in exactly this order.
    std::size_t from = 0;
    for (const std::string& want : clicks) {
        // Takes the next press or release of any kind, not just the wanted one, so an extra,
        // missing or swapped event shows as a mismatch.
        const int at = receiver->waitLine(
            [](const std::string& l) {
                return l.rfind("press", 0) == 0 || l.rfind("release", 0) == 0;
            },
            patience, from);
        ASSERT_GE(at, 0) << "no " << want;
        EXPECT_EQ(receiver->lines()[static_cast<std::size_t>(at)], want);
        from = static_cast<std::size_t>(at) + 1;
    }
    // Goes by code points, not bytes: "é" is two bytes in the set but must arrive as one key line.
    for (char32_t ch : decodeUtf8(text)) {
        const int at = receiver->waitLine(
            [](const std::string& l) { return l.rfind("key ", 0) == 0; }, patience, from);
        ASSERT_GE(at, 0) << "typing stopped before " << keyLine(ch);
        ASSERT_EQ(receiver->lines()[static_cast<std::size_t>(at)], keyLine(ch));
        from = static_cast<std::size_t>(at) + 1;
    }
    // The run goes round: the first slot again, at its place.
    const int again = receiver->waitLine(
        [](const std::string& l) { return l.rfind("press", 0) == 0; }, patience, from);
    ASSERT_GE(again, 0);
    EXPECT_EQ(receiver->lines()[static_cast<std::size_t>(again)], "press left 40 30");
}

TEST(WaylandProgram, F6StopsAndStartsTheRunThroughSway) {
    auto receiver = openReceiver();
    ASSERT_TRUE(receiver);
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", boxX + 10, boxy + 10, 0, ""}});
    ChildProcess program({VANTORELLO_PROGRAM, "--autostart", "--verbose", set});
    // Makes a test for a message's end. The lambda keeps only the pointer, which is fine for the
    // string literals passed here.
    const auto said = [](const char* what) {
        return [what](const std::string& l) { return endsWith(l, what); };
    };
    int at = program.waitLine(said("Automation started"));
    ASSERT_GE(at, 0);
    FunctionKey f6;
    ASSERT_TRUE(f6.ok());
    // The run is already going, so the first press of each round must stop it and the second start
    // it. The second round shows that the key still works after a full stop and start.
    for (int round = 0; round < 2; ++round) {
        f6.press();
        // Searching from one past the last message found keeps an earlier round's "stopped" or
        // "started" from counting again. Each press also waits for its answer before the next is
        // sent, as the same key does both.
        at = program.waitLine(said("Automation stopped"), patience,
                              static_cast<std::size_t>(at) + 1);
        ASSERT_GE(at, 0) << "F6 did not stop the run";
        f6.press();
        at = program.waitLine(said("Automation started"), patience,
                              static_cast<std::size_t>(at) + 1);
        ASSERT_GE(at, 0) << "F6 did not start the run";
    }
    // The run it started clicks as before.
    const std::size_t from = receiver->lines().size();
    EXPECT_GE(receiver->waitLine("press left 10 10", patience, from), 0);
}

// Needs no receiver: the program's own messages tell whether the key came through. With
// --autostart the run is already going, so one press must stop it.
TEST(WaylandProgram, AChosenKeyWithModifiersStopsTheRunThroughSway) {
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", boxX + 10, boxy + 10, 0, ""}});
    FunctionKey key;
    ASSERT_TRUE(key.ok());
    ChildProcess program(
        {VANTORELLO_PROGRAM, "--autostart", "--verbose", "--hotkey", "super+shift+f7", set});
    const int at =
        program.waitLine([](const std::string& l) { return endsWith(l, "Automation started"); });
    ASSERT_GE(at, 0);
    // The owner's line names the key chosen.
    EXPECT_GE(program.waitLine([](const std::string& l) {
        // Checks the end of the message and, separately, that F7 is named somewhere in the line,
        // which leaves open how the modifiers are written.
        return endsWith(l, "starts and stops this window's run") &&
               l.find("F7") != std::string::npos;
    }),
              0);
    // The modifiers have to go with the key, because the combination claimed is Super+Shift+F7 and
    // not F7 alone.
    key.press(FunctionKey::F7, {FunctionKey::Super, FunctionKey::Shift});
    EXPECT_GE(
        program.waitLine([](const std::string& l) { return endsWith(l, "Automation stopped"); },
                         patience, static_cast<std::size_t>(at) + 1),
        0)
        << "Super+Shift+F7 did not stop the run";
}

TEST(WaylandProgram, ASecondCopyHearsThatF6BelongsToAnotherProgramAndTheFirstKeepsIt) {
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", boxX + 10, boxy + 10, 0, ""}});
    const auto said = [](const char* what) {
        return [what](const std::string& l) { return endsWith(l, what); };
    };
    FunctionKey f6;
    ASSERT_TRUE(f6.ok());
    ChildProcess first({VANTORELLO_PROGRAM, "--autostart", "--verbose", set});
    // The first copy must hold F6 before the second one starts; otherwise either of them could get
    // it.
    ASSERT_GE(first.waitLine(said("F6 starts and stops this window's run")), 0);
    int at = first.waitLine(said("Automation started"));
    ASSERT_GE(at, 0);
    {
        // Started without --autostart, as only its claim to the key matters here. The block ends
        // its life before F6 is pressed again.
        ChildProcess second({VANTORELLO_PROGRAM, "--verbose", set});
        EXPECT_GE(second.waitLine(said("F6 belongs to another program")), 0);
        // Being refused is not enough: the second copy must not have said that it holds the key
        // either.
        for (const std::string& line : second.lines())
            EXPECT_FALSE(endsWith(line, "F6 starts and stops this window's run"));
        second.stop();
    }
    // The second has ended: F6 is still the first's.
    f6.press();
    // The first copy's run has been going since before the second started, so a press that reaches
    // it shows as a stop after that line.
    EXPECT_GE(
        first.waitLine(said("Automation stopped"), patience, static_cast<std::size_t>(at) + 1), 0)
        << "the first copy lost F6";
}

TEST(WaylandProgram, AReloadThatGivesF6ToTheUserIsSaidOnceAndTheKeyIsLeftToIt) {
    testSupport::Scratch scratch;
    const std::string set = scratch.path("set.vtl");
    testSupport::writeActionSet(set, {{1, "Left Click", boxX + 10, boxy + 10, 0, ""}});
    const auto said = [](const char* what) {
        return [what](const std::string& l) { return endsWith(l, what); };
    };
    FunctionKey f6;
    ASSERT_TRUE(f6.ok());
    // Listens for the user's bindings from before any is added, so that their runs later in the
    // test can be seen.
    BindingRuns runs;
    ASSERT_TRUE(runs.ok());
    // Starts with no user lines; change() adds the F6 binding later. Declared before the program,
    // it is destroyed after it, so the old configuration comes back only once the program is gone.
    UserConfig config("");
    ASSERT_TRUE(config.ok());
    // Without --autostart the run is idle, so the first F6 that gets through shows as "Automation
    // started".
    ChildProcess program({VANTORELLO_PROGRAM, "--verbose", set});
    ASSERT_GE(program.waitLine(said("F6 starts and stops this window's run")), 0);
    // A plain reload: F6 still starts the run.
    ASSERT_TRUE(swayCommand("reload"));
    // The program reads sway's events as they come; a round trip of its own is no proof
    // that it has, so the key is pressed until the run starts.
    int at = -1;
    // At most 20 presses with up to a second's wait after each, so a key that stays dead fails the
    // test after about 20 seconds.
    for (int attempt = 0; attempt < 20 && at < 0; ++attempt) {
        f6.press();
        at = program.waitLine(said("Automation started"), 1000);
    }
    ASSERT_GE(at, 0) << "F6 dead after a reload";
    // The reloaded configuration binds F6 itself.
    ASSERT_TRUE(config.change("bindsym F6 nop user-f6\n"));
    const int lost = program.waitLine(said("F6 belongs to another program"), patience,
                                      static_cast<std::size_t>(at) + 1);
    ASSERT_GE(lost, 0);
    // One press is judged twice: here the user's binding must run, and further down the program
    // must not have stopped its run.
    f6.press();
    EXPECT_TRUE(runs.wait("nop user-f6"));
    // Read again as it is: nothing new to say. Ended, the program leaves the user's F6 alone.
    ASSERT_TRUE(swayCommand("reload"));
    program.stop();
    // The user's binding has been loaded twice by now, by change() and by the plain reload, but
    // the loss may be told only once.
    int told = 0;
    for (const std::string& line : program.lines())
        told += endsWith(line, "F6 belongs to another program") ? 1 : 0;
    EXPECT_EQ(told, 1);
    // The run was started by F6 earlier and is still going when the key is lost. Had the program
    // still received the later press, it would have said "Automation stopped" after that point.
    for (std::size_t i = static_cast<std::size_t>(lost); i < program.lines().size(); ++i)
        EXPECT_FALSE(endsWith(program.lines()[i], "Automation stopped"))
            << "F6 still the program's";
    // Pressed after the program has ended, to show that its clearing up on exit did not take the
    // user's binding along.
    f6.press();
    EXPECT_TRUE(runs.wait("nop user-f6")) << "the program unbound the user's F6";
}

} // namespace
} // namespace vantorello::waylandTest
