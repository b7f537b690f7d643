// The real program on a private headless GNOME (tools/with-gnome.sh) or KDE Plasma
// (tools/with-kde.sh) session, measured from outside: a native Wayland window of this
// benchmark's own over the whole monitor receives the input the program sends through the
// desktop portal or KWin's fake input. On GNOME the benchmark answers the desktop's question
// itself, as a user would.
//   vantorello_desktopsbench ticks | typing   [--program PATH]
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchtext.h"
#include "figures.h"
#include "periodfigures.h"
#include "platform/desktops/mutterinput.h"
#include "platform/wayland/childprocess.h"
#include "programoption.h"
#include "support/actionsets.h"

using namespace vantorello::bench;
using vantorello::desktoptest::MutterInput;
using vantorello::testSupport::Scratch;
using vantorello::testSupport::writeActionSet;
using vantorello::waylandTest::ChildProcess;

namespace {

constexpr int clickX = 900, clickY = 250;
// GNOME's question on the 1280x1024 monitor.
constexpr int blankX = 640, blankY = 645, allowX = 830, allowY = 584, shareX = 853, shareY = 384;

// The path set at build time, unless --program replaces it in main.
std::string program = VANTORELLO_PROGRAM;
// Set once in main before a benchmark starts, because the labels of all figures begin with it.
std::string route;

// True only when the variable is exactly "GNOME"; an unset one counts as another desktop.
bool onGnome() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::strcmp(desktop, "GNOME") == 0;
}

// Returns the window only after it has reported "ready" and then "focus in". A null result means
// that it did not start or that one of the two lines did not come, so callers must check before
// using it.
std::unique_ptr<ChildProcess> openReceiver() {
    auto receiver = std::make_unique<ChildProcess>(
        std::vector<std::string>{VANTORELLO_RECEIVER, "bench receiver", "#ff00ff", "--times",
                                 "--fullscreen"},
        std::vector<std::string>{"QT_QPA_PLATFORM=wayland"});
    if (!receiver->started() || receiver->waitLine("ready") < 0 ||
        receiver->waitLine("focus in") < 0)
        return nullptr;
    return receiver;
}

// On GNOME: switches on "Allow remote interaction" once the question is up, then shares.
bool answerQuestion(ChildProcess& receiver) {
    if (!onGnome())
        return true;
    MutterInput input;
    if (!input.ok())
        return false;
    // A click on a blank part of the question changes nothing (one on its title would start
    // moving it); once the receiver no longer gets it,
    // the question is up, and a moment later it takes clicks.
    const std::string missed =
        "press left " + std::to_string(blankX) + " " + std::to_string(blankY);
    // Each try that still reaches the receiver is followed by a 200 ms pause. After 100 of them
    // the question is taken as never shown, and the caller reports a failure.
    for (int tries = 0; tries < 100; ++tries) {
        // Taken before the click, so that the wait below looks only at lines that come after it
        // and an earlier try's press cannot match.
        const std::size_t from = receiver.lines().size();
        input.click(blankX, blankY);
        // A negative result means that no such press came within 1000 ms, so something now covers
        // the receiver. Only the start of the line is compared, because a time follows the
        // position.
        if (receiver.waitLine([&](const std::string& l) { return l.rfind(missed, 0) == 0; }, 1000,
                              from) < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            input.click(allowX, allowY);
            // The switch takes its new state a moment after the click.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            input.click(shareX, shareY);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// Reads the number after the last " @", so "press left 900 250 @1234.5" gives 1234.5. A line
// without a stamp gives 0.
double eventTime(const std::string& line) {
    const auto at = line.rfind(" @");
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + 2, nullptr);
}

// Searching backwards from position 0 can match only at the very start, so the rest of the line is
// not scanned.
bool startsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

// Measures the time between clicks at interval 0. The receiver must be up before the program
// starts, and on GNOME the question must be answered before any press can arrive. Missing presses
// end the benchmark with a failed figure; otherwise the times go to showPeriods.
int ticks(Figures& figures, int tickCount) {
    auto receiver = openReceiver();
    if (!receiver) {
        figures.failed(route + " ticks", "the receiver window did not come up");
        return 1;
    }
    Scratch scratch;
    const std::string file = scratch.path("ticks.vtl");
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 0, ""}});
    // Declared after the scratch folder and the receiver, so it is destroyed before them and the
    // action file outlives the program that was given it.
    ChildProcess app({program, "--autostart", file});
    if (!answerQuestion(*receiver)) {
        figures.failed(route + " ticks", "the desktop's question could not be answered");
        return 1;
    }
    // One more press than periods: 30 ticks are the gaps between 31 presses.
    const std::size_t presses = static_cast<std::size_t>(tickCount + 1);
    std::vector<std::size_t> at;
    // The clicks that found the question are not the run's.
    for (std::size_t from = receiver->lines().size(); at.size() < presses;) {
        // The 30 seconds apply to each press anew, not to the whole run.
        const int i = receiver->waitLine(
            [](const std::string& l) { return startsWith(l, "press left"); }, 30000, from);
        if (i < 0)
            break;
        at.push_back(static_cast<std::size_t>(i));
        // Continues behind the line just found, so no press is counted twice.
        from = static_cast<std::size_t>(i) + 1;
    }
    const std::string label = route + ", interval 0, " + std::to_string(tickCount) + " ticks: ";
    if (at.size() < presses) {
        figures.failed(label + "presses",
                       std::to_string(at.size()) + " of " + std::to_string(presses) + " arrived");
        return 1;
    }
    std::vector<double> times;
    bool inPlace = true;
    // The closing " @" pins down the whole y value; without it, 250 would also match 2500.
    const std::string place =
        "press left " + std::to_string(clickX) + " " + std::to_string(clickY) + " @";
    for (const std::size_t k : at) {
        const std::string& line = receiver->lines()[k];
        // One press in the wrong place keeps this false for the rest of the loop.
        inPlace = inPlace && startsWith(line, place.c_str());
        times.push_back(eventTime(line));
    }
    showPeriods(figures, label, times, 1000, inPlace, [](std::size_t i, double period) {
        std::printf("  period %zu: %.0f ms between the presses\n", i + 1, period);
    });
    return 0;
}

// Collects the key lines first and judges them afterwards. Texts are told apart by count alone,
// 100 keys each, so one lost key shifts every later text and makes those differ too.
int typing(Figures& figures, int repeats) {
    auto receiver = openReceiver();
    if (!receiver) {
        figures.failed(route + " typing", "the receiver window did not come up");
        return 1;
    }
    Scratch scratch;
    const std::string file = scratch.path("typing.vtl");
    // The click gives the receiver the keyboard; interval 1 keeps each text clear of the
    // next tick.
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 0, ""},
                          {2, "Write text", clickX, clickY, 1, hundred}});
    ChildProcess app({program, "--autostart", file});
    if (!answerQuestion(*receiver)) {
        figures.failed(route + " typing", "the desktop's question could not be answered");
        return 1;
    }
    std::vector<std::vector<std::string>> texts;
    std::size_t from = 0;
    const auto isKey = [](const std::string& l) { return startsWith(l, "key U+"); };
    for (int t = 0; t < repeats; ++t) {
        std::vector<std::string> keys;
        while (keys.size() < hundred.size()) {
            const int i = receiver->waitLine(isKey, 30000, from);
            // A key that does not come within 30 seconds leaves this text short, and the
            // comparison below then reports it as damaged.
            if (i < 0)
                break;
            from = static_cast<std::size_t>(i) + 1;
            keys.push_back(receiver->lines()[static_cast<std::size_t>(i)]);
        }
        texts.push_back(keys);
    }
    bool inOrder = true;
    double slowest = 0;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        std::string got;
        // The code point starts after the six characters "key U+", and strtol stops at the first
        // character that is not a hex digit: 54 becomes 'T'. A char is enough because the expected
        // text is plain ASCII.
        for (const std::string& key : texts[t])
            got += static_cast<char>(std::strtol(key.c_str() + 6, nullptr, 16));
        // Damaged texts leave the loop here, which also keeps front() and back() below from being
        // called on an empty list.
        if (got != hundred) {
            inOrder = false;
            std::printf("  text %zu arrived as \"%s\"\n", t + 1, got.c_str());
            continue;
        }
        // From the first key to the last, plus 10 ms for the pause after the last character. Keys
        // stamped 5000 and 5980 give 990 ms.
        slowest = std::max(slowest, eventTime(texts[t].back()) - eventTime(texts[t].front()) + 10);
    }
    figures.show(route + ", typing 100 characters: all arrive in order", inOrder ? "yes" : "no",
                 "yes", inOrder);
    // Only whole texts count towards the slowest time. If all were damaged it would be 0 ms, so
    // the figure also needs inOrder to pass.
    figures.show(route + ", typing 100 characters: slowest of " + std::to_string(repeats),
                 fixed(slowest, 1, "ms"), "<= 1050 ms", inOrder && slowest <= 1050);
    // Zero means only that the measuring was completed; figures that miss their limits are caught
    // by allMet in main.
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: vantorello_desktopsbench ticks | typing   [--program PATH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    takeProgramOption(args, program);
    if (args.empty())
        return usage();
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // All three variables must be set before anything is clicked or typed; otherwise the exit code
    // is 2, as for wrong usage.
    if (!std::getenv("WAYLAND_DISPLAY") || !std::getenv("VANTORELLO_COMPOSITOR_LOG") || !desktop) {
        std::fprintf(stderr, "vantorello_desktopsbench: no private session; run it through "
                             "tools/with-gnome.sh or tools/with-kde.sh, never on a desktop in "
                             "use\n");
        return 2;
    }
    const char* lent = std::getenv("KWIN_WAYLAND_NO_PERMISSION_CHECKS");
    // GNOME is tested first. Elsewhere, only the value "1" selects the fake input label, and
    // anything else counts as the portal.
    route = onGnome()                             ? "GNOME portal"
            : lent && std::strcmp(lent, "1") == 0 ? "KDE fake input"
                                                  : "KDE portal";
    Figures figures;
    int rc = 0;
    if (args[0] == "ticks")
        rc = ticks(figures, 30);
    else if (args[0] == "typing")
        rc = typing(figures, 3);
    else
        return usage();
    // Fails both when a benchmark could not finish and when it finished with a figure outside its
    // limit.
    return rc != 0 || !figures.allMet() ? 1 : 0;
}
