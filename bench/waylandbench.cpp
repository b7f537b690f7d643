// The real program on the private headless sway (tools/with-sway.sh), measured from outside:
// a native Wayland window of this benchmark's own, floating at a fixed place, receives the
// input the program sends through the compositor's virtual pointer and keyboard.
//   vantorello_waylandbench ticks | typing | hotkey   [--program PATH]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "benchtext.h"
#include "figures.h"
#include "periodfigures.h"
#include "platform/wayland/childprocess.h"
#include "platform/wayland/functionkey.h"
#include "platform/wayland/receiverwindow.h"
#include "platform/wayland/swaytree.h"
#include "programoption.h"
#include "support/actionsets.h"

using namespace vantorello::bench;
using vantorello::testSupport::Scratch;
using vantorello::testSupport::writeActionSet;
using vantorello::waylandTest::ChildProcess;
using vantorello::waylandTest::SwayWindow;

namespace {

// The click point lies inside the receiver window: 900 - 700 = 200 and 250 - 100 = 150, so a press
// in place is reported at 200 150, relative to the window. Moving either rectangle or point must
// keep it inside.
constexpr int obsX = 700, obsY = 100, obsW = 400, obsH = 300;
constexpr int clickX = 900, clickY = 250;

// The default comes from the build; main replaces it before a benchmark starts when --program is
// given.
std::string program = VANTORELLO_PROGRAM;

// The receiver window, floating where the actions click.
std::unique_ptr<ChildProcess> openReceiver() {
    SwayWindow w;
    // Null stands for either failure, no receiver or one that could not be floated. Callers must
    // test it before waiting for lines.
    auto r = vantorello::waylandTest::startReceiver({"bench receiver", "#ff00ff", "--times"}, w);
    if (!r || !vantorello::waylandTest::floatWindow(r->pid(), obsX, obsY, obsW, obsH))
        return nullptr;
    return r;
}

// The event time at the end of a receiver line (" @T"), in milliseconds.
double eventTime(const std::string& line) {
    // The search runs from the end, so only the last " @" counts; + 2 skips the marker. A line
    // ending in " @5123" gives 5123, one without a marker 0.
    const auto at = line.rfind(" @");
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + 2, nullptr);
}

bool startsWith(const std::string& line, const char* prefix) {
    // With position 0, rfind tests the start of the line only and does not search the rest.
    return line.rfind(prefix, 0) == 0;
}

// Lets the program click at interval 0 and compares the gaps between the presses the receiver
// reports with 1000 ms.
int ticks(Figures& figures, int tickCount) {
    auto receiver = openReceiver();
    if (!receiver) {
        figures.failed("wayland ticks", "the receiver window did not come up");
        return 1;
    }
    Scratch scratch;
    const std::string file = scratch.path("ticks.vtl");
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 0, ""}});
    ChildProcess app({program, "--autostart", file});
    // Periods lie between presses, so 30 ticks need 31 presses.
    const std::size_t presses = static_cast<std::size_t>(tickCount + 1);
    std::vector<std::size_t> at;
    for (std::size_t from = 0; at.size() < presses;) {
        // Each search begins after the previous match, otherwise the same press would be counted
        // again. A negative index ends the collecting, and the count below then reports how many
        // came.
        const int i = receiver->waitLine(
            [](const std::string& l) { return startsWith(l, "press left"); }, 10000, from);
        if (i < 0)
            break;
        at.push_back(static_cast<std::size_t>(i));
        from = static_cast<std::size_t>(i) + 1;
    }
    const std::string label = "wayland, interval 0, " + std::to_string(tickCount) + " ticks: ";
    if (at.size() < presses) {
        figures.failed(label + "presses",
                       std::to_string(at.size()) + " of " + std::to_string(presses) + " arrived");
        return 1;
    }
    std::vector<double> times, arrivals;
    double worstArrival = 0;
    bool inplace = true;
    for (std::size_t k = 0; k < at.size(); ++k) {
        const std::string& line = receiver->lines()[at[k]];
        // One press elsewhere makes this false for the whole run. The " @" closing the prefix
        // keeps a y of 1500 from passing as 150.
        inplace = inplace && startsWith(line, ("press left " + std::to_string(clickX - obsX) + " " +
                                               std::to_string(clickY - obsY) + " @")
                                                  .c_str());
        times.push_back(eventTime(line));
        if (k == 0)
            continue;
        // Microseconds become milliseconds: reads at 1000000 and 2003500 give 1003.5, which is 3.5
        // off. The first press has no predecessor, so arrivals[0] is the gap between presses 0 and
        // 1.
        arrivals.push_back(
            static_cast<double>(receiver->arrivals()[at[k]] - receiver->arrivals()[at[k - 1]]) /
            1000);
        worstArrival = std::max(worstArrival, std::fabs(arrivals.back() - 1000));
    }
    // The periods are taken from the event times, which do not include the delay until this
    // process read the line; the read times are only printed and noted.
    showPeriods(figures, label, times, 1000, inplace, [&](std::size_t i, double period) {
        std::printf("  period %zu: %.0f ms between the presses, %.1f ms as the window read them\n",
                    i + 1, period, arrivals[i]);
    });
    figures.note(label + "as read by the window, worst off by", fixed(worstArrival, 1, "ms"));
    // Zero means the measurement was completed. Whether the figures met their limits is asked
    // separately in main.
    return 0;
}

// F6 through sway: from the press on a keyboard of the benchmark's own to the program's
// status line that the run stopped or started, as this process reads it.
int hotkey(Figures& figures, int presses) {
    Scratch scratch;
    const std::string file = scratch.path("hotkey.vtl");
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 0, ""}});
    vantorello::waylandTest::FunctionKey f6;
    ChildProcess app({program, "--autostart", "--verbose", file});
    // Matches the end of a line, whatever stands before the words. The length is tested first
    // because the unsigned subtraction would wrap on a shorter line. The returned lambda keeps
    // only the pointer, so what must outlive it, as string literals do.
    const auto said = [](const char* what) {
        return [what](const std::string& l) {
            return l.size() >= std::strlen(what) &&
                   l.compare(l.size() - std::strlen(what), std::strlen(what), what) == 0;
        };
    };
    // This index is also where the search for the first reaction starts, so the run is known to be
    // going before F6 is pressed.
    int at = app.waitLine(said("Automation started"));
    if (at < 0 || !f6.ok()) {
        figures.failed("wayland F6", "the program's run or the benchmark's keyboard did not start");
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < presses; ++i) {
        // The run is going at the start, so presses 0, 2, 4 stop it and 1, 3, 5 start it again. A
        // missed change would put the expectation out of step, hence the return on the first one.
        const bool stopping = i % 2 == 0;
        // Taken before the press, so the time spent sending the key counts too.
        const auto before = std::chrono::steady_clock::now();
        f6.press();
        // Searching from at + 1 skips the status lines already used; an older "Automation started"
        // would otherwise answer for this press.
        at = app.waitLine(said(stopping ? "Automation stopped" : "Automation started"), 10000,
                          static_cast<std::size_t>(at) + 1);
        if (at < 0) {
            figures.failed("wayland F6", "press " + std::to_string(i + 1) + " changed nothing");
            return 1;
        }
        const std::int64_t pressed =
            std::chrono::duration_cast<std::chrono::microseconds>(before.time_since_epoch())
                .count();
        // Both values must be microseconds of the same steady clock. A difference of 12400 gives
        // 12.4 ms.
        ms.push_back(static_cast<double>(app.arrivals()[static_cast<std::size_t>(at)] - pressed) /
                     1000);
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // Needs at least one press. With 20 values this is index 10, the upper of the two middle ones.
    const double median = sorted[sorted.size() / 2];
    figures.show("wayland, F6 to the run's stop or start: median of " + std::to_string(presses),
                 fixed(median, 1, "ms"), "< 50 ms", median < 50);
    figures.note("wayland, F6 to the run's stop or start: slowest", fixed(sorted.back(), 1, "ms"));
    return 0;
}

// Has the program write the same text repeatedly into the receiver, checks the characters of each
// text and times it from its first key to its last.
int typing(Figures& figures, int repeats) {
    auto receiver = openReceiver();
    if (!receiver) {
        figures.failed("wayland typing", "the receiver window did not come up");
        return 1;
    }
    Scratch scratch;
    const std::string file = scratch.path("typing.vtl");
    // Interval 1: one text every other tick, so no text runs into the next tick.
    writeActionSet(file, {{1, "Write text", clickX, clickY, 1, hundred}});
    ChildProcess app({program, "--autostart", file});
    // The program's window takes the focus when it comes up; the text goes to ours.
    SwayWindow w;
    // The predicate accepts whichever window belongs to the program's process.
    if (!vantorello::waylandTest::waitWindow(app.pid(), w,
                                             [](const SwayWindow&) { return true; })) {
        figures.failed("wayland typing", "the program's window did not appear");
        return 1;
    }
    vantorello::waylandTest::swayCommand("[pid=" + std::to_string(receiver->pid()) + "] focus");
    std::vector<std::vector<std::string>> texts;
    std::size_t from = 0;
    const auto isKey = [](const std::string& l) { return startsWith(l, "key U+"); };
    // One text more than asked for is collected, since the first is dropped: 3 repeats read 4
    // texts.
    for (int t = 0; t < repeats + 1; ++t) {
        std::vector<std::string> keys;
        while (keys.size() < hundred.size()) {
            const int i = receiver->waitLine(isKey, 10000, from);
            if (i < 0)
                break;
            from = static_cast<std::size_t>(i) + 1;
            keys.push_back(receiver->lines()[static_cast<std::size_t>(i)]);
        }
        texts.push_back(keys);
    }
    // The first text may have begun before the focus came: it is not counted.
    texts.erase(texts.begin());
    bool inOrder = true;
    double slowest = 0;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        std::string got;
        // Skips the six characters of "key U+" and reads hexadecimal digits up to the first other
        // character: "key U+0041 @512" gives 65, an "A". The cast to char suits a text of
        // single-byte characters only.
        for (const std::string& key : texts[t])
            got += static_cast<char>(std::strtol(key.c_str() + 6, nullptr, 16));
        if (got != hundred) {
            inOrder = false;
            std::printf("  text %zu arrived as \"%s\"\n", t + 1, got.c_str());
            continue;
        }
        // 100 keys have only 99 gaps between them, and a fixed 10 ms is added to that span: first
        // key at 5000 and last at 5990 give 1000 ms.
        const double ms = eventTime(texts[t].back()) - eventTime(texts[t].front()) + 10;
        slowest = std::max(slowest, ms);
    }
    figures.show("wayland, typing 100 characters: all arrive in order", inOrder ? "yes" : "no",
                 "yes", inOrder);
    // A text that arrived wrong is left out of slowest, which stays 0 if none was right; the limit
    // therefore also requires inOrder.
    figures.show("wayland, typing 100 characters: slowest of " + std::to_string(repeats),
                 fixed(slowest, 1, "ms"), "<= 1050 ms", inOrder && slowest <= 1050);
    return 0;
}

// Status 2 means nothing was measured, as opposed to 1 for a failed benchmark or a missed limit.
int usage() {
    std::fprintf(stderr,
                 "usage: vantorello_waylandbench ticks | typing | hotkey   [--program PATH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before args[0] is read: "--program PATH ticks" leaves "ticks" in first place.
    takeProgramOption(args, program);
    if (args.empty())
        return usage();
    if (!std::getenv("WAYLAND_DISPLAY") || !std::getenv("SWAYSOCK")) {
        std::fprintf(stderr, "vantorello_waylandbench: no private sway; run it through "
                             "tools/with-sway.sh, never on a desktop in use\n");
        return 2;
    }
    Figures figures;
    int rc = 0;
    try {
        if (args[0] == "ticks")
            rc = ticks(figures, 30);
        else if (args[0] == "typing")
            rc = typing(figures, 3);
        else if (args[0] == "hotkey")
            rc = hotkey(figures, 20);
        else
            return usage();
    } catch (const std::exception& e) {
        // An exception from a benchmark is recorded as a failed figure under the benchmark's name
        // instead of ending the process.
        figures.failed(args[0], e.what());
        return 1;
    }
    return rc != 0 || !figures.allMet() ? 1 : 0;
}
