// The run at its shortest step beside a peer: 100 clicks 10 ms apart from the real program
// (step 10 ms, one action at interval 0) and from xdotool's own repeat, observed on the same
// X server by the server's timestamps; and a long run at that step, for drift, memory and
// processor time. Every figure comes from outside the program.
//   vantorello_pacebench peers | long [SECONDS] [--program PATH]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "figures.h"
#include "programoption.h"
#include "support/actionsets.h"
#include "support/program.h"
#include "support/xobserver.h"

using namespace vantorello::bench;
using vantorello::testSupport::nowUs;
using vantorello::testSupport::Program;
using vantorello::testSupport::Scratch;
using vantorello::testSupport::writeActionSet;
using vantorello::testSupport::XInput;
using vantorello::testSupport::XObserver;

namespace {

constexpr int observerX = 700, observerY = 100, observerSize = 300;
constexpr int clickX = 850, clickY = 250;
constexpr double stepMs = 10;

std::string program = VANTORELLO_PROGRAM;

std::vector<double> pressTimes(const XObserver& observer) {
    std::vector<double> times;
    for (const XInput& e : observer.of(ButtonPress))
        times.push_back(static_cast<double>(e.time));
    return times;
}

// How far each press is from the step grid counted from the first press, in milliseconds:
// the mean distance of the presses from `from` to `to` (indices) and how many steps of the
// grid had no press (skipped because one came too late; never made up).
struct GridFigures {
    double meanOff = 0;
    std::size_t skipped = 0;
};

GridFigures gridOf(const std::vector<double>& times, std::size_t from, std::size_t to) {
    GridFigures g;
    if (times.empty() || from >= to)
        return g;
    double off = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double since = times[i] - times.front();
        off += since - stepMs * std::round(since / stepMs);
    }
    g.meanOff = off / static_cast<double>(to - from);
    const double steps = std::round((times[to - 1] - times.front()) / stepMs) + 1;
    g.skipped = static_cast<std::size_t>(std::max(0.0, steps - static_cast<double>(to)));
    return g;
}

struct PeriodFigures {
    double mean = 0, deviation = 0, worst = 0, drift = 0;
};

// From the presses' server times, in milliseconds: the periods' mean, standard deviation
// and worst distance from the step, and how far the last press is from where a steady
// schedule from the first puts it.
PeriodFigures periodsOf(const std::vector<double>& times) {
    PeriodFigures f;
    std::vector<double> periods;
    for (std::size_t i = 1; i < times.size(); ++i)
        periods.push_back(times[i] - times[i - 1]);
    f.mean = mean(periods);
    double squares = 0;
    for (double p : periods) {
        squares += (p - f.mean) * (p - f.mean);
        f.worst = std::max(f.worst, std::fabs(p - stepMs));
    }
    f.deviation = periods.empty() ? 0 : std::sqrt(squares / static_cast<double>(periods.size()));
    f.drift = times.empty()
                  ? 0
                  : times.back() - times.front() - stepMs * static_cast<double>(times.size() - 1);
    return f;
}

void waitPresses(XObserver& observer, std::size_t count, int timeoutMs) {
    observer.waitFor(
        [count](const std::vector<XInput>& seen) {
            return static_cast<std::size_t>(std::count_if(seen.begin(), seen.end(), [](auto& e) {
                       return e.type == ButtonPress;
                   })) >= count;
        },
        timeoutMs);
}

int peers(Figures& figures) {
    constexpr std::size_t clicks = 100;
    Scratch scratch;
    const std::string file = scratch.path("pace.vtl");
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 0, ""}});

    PeriodFigures ours;
    {
        XObserver observer(observerX, observerY, observerSize, observerSize, XObserver::Mapping);
        Program p(program, {"--step", "10", "--rounds", "100", file});
        // Started with F6 once the window has settled, as a user starts it, so that the
        // first steps do not meet the window's own start-up.
        observer.waitFor(
            [&](const std::vector<XInput>&) {
                for (const auto& m : observer.mapped())
                    if (observer.windowName(m.window) == "Vantorello")
                        return true;
                return false;
            },
            20000);
        observer.settle(700);
        Display* dpy = observer.display();
        const KeyCode f6 = XKeysymToKeycode(dpy, XK_F6);
        XTestFakeKeyEvent(dpy, f6, True, CurrentTime);
        XTestFakeKeyEvent(dpy, f6, False, CurrentTime);
        XFlush(dpy);
        waitPresses(observer, clicks, 20000);
        observer.settle(200);
        const auto times = pressTimes(observer);
        if (times.size() != clicks) {
            figures.failed("ours: 100 clicks at a 10 ms step",
                           std::to_string(times.size()) + " presses; " + p.errors());
            return 1;
        }
        ours = periodsOf(times);
    }
    PeriodFigures peer;
    {
        XObserver observer(observerX, observerY, observerSize, observerSize);
        const std::string command = "xdotool mousemove " + std::to_string(clickX) + " " +
                                    std::to_string(clickY) + " click --repeat 100 --delay 10 1";
        if (std::system(command.c_str()) != 0) {
            figures.failed("xdotool click --repeat 100 --delay 10", "xdotool failed");
            return 1;
        }
        waitPresses(observer, clicks, 5000);
        const auto times = pressTimes(observer);
        if (times.size() != clicks) {
            figures.failed("xdotool click --repeat 100 --delay 10",
                           std::to_string(times.size()) + " presses");
            return 1;
        }
        peer = periodsOf(times);
    }
    std::printf("%-30s %12s %12s\n", "100 clicks 10 ms apart", "vantorello", "xdotool");
    const auto row = [](const char* what, double a, double b) {
        std::printf("%-30s %9.2f ms %9.2f ms\n", what, a, b);
    };
    row("mean period", ours.mean, peer.mean);
    row("standard deviation", ours.deviation, peer.deviation);
    row("worst period off by", ours.worst, peer.worst);
    row("drift at the hundredth", ours.drift, peer.drift);
    std::fflush(stdout);
    figures.show("ours: mean period", fixed(ours.mean, 2, "ms"), "10 ± 0.1 ms",
                 std::fabs(ours.mean - stepMs) <= 0.1);
    // The server stamps its events to the millisecond: within one is within what it tells.
    figures.show("ours: drift at the hundredth", fixed(ours.drift, 0, "ms"), "within 1 ms",
                 std::fabs(ours.drift) <= 1);
    return 0;
}

int longRun(Figures& figures, int seconds) {
    Scratch scratch;
    const std::string file = scratch.path("long.vtl");
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 0, ""}});
    XObserver observer(observerX, observerY, observerSize, observerSize);
    Program p(program, {"--autostart", "--step", "10", "--for", std::to_string(seconds) + "s",
                        "--exit-when-done", file});
    // Resident memory and processor time once the run has settled, then at its end.
    waitPresses(observer, 500, 20000);
    const long startKb = p.residentKb();
    const double startCpu = p.cpuSeconds();
    const std::size_t startClicks = pressTimes(observer).size();
    std::vector<std::size_t> pressesByMinute;
    long endKb = startKb;
    double endCpu = startCpu;
    const std::int64_t end = nowUs() + static_cast<std::int64_t>(seconds + 10) * 1000000;
    std::int64_t nextMinute = nowUs() + 60000000;
    while (p.alive() && nowUs() < end) {
        observer.wait(200);
        observer.drain();
        const long kb = p.residentKb();
        const double cpu = p.cpuSeconds();
        if (kb > 0) {
            endKb = kb;
            endCpu = cpu;
        }
        if (nowUs() >= nextMinute) {
            pressesByMinute.push_back(pressTimes(observer).size());
            nextMinute += 60000000;
        }
    }
    observer.settle(300);
    const auto times = pressTimes(observer);
    const PeriodFigures f = periodsOf(times);
    const std::string label = "a " + std::to_string(seconds) + " s run at 10 ms: ";
    figures.note(label + "clicks", std::to_string(times.size()));
    // Drift is the presses moving off the grid of the run's start as time goes on; steps a
    // busy machine delivered too late to keep are skipped, not made up, and counted apart.
    std::size_t from = 0;
    for (std::size_t m = 0; m < pressesByMinute.size(); ++m) {
        const std::size_t to = std::min(pressesByMinute[m], times.size());
        const GridFigures g = gridOf(times, from, to);
        figures.note("  minute " + std::to_string(m + 1) + ": mean distance from the grid",
                     fixed(g.meanOff, 2, "ms"));
        from = to;
    }
    const GridFigures whole =
        gridOf(times, times.size() > 100 ? times.size() - 100 : 0, times.size());
    figures.note(label + "steps skipped (a press came too late)",
                 std::to_string(gridOf(times, 0, times.size()).skipped));
    figures.note(label + "mean period", fixed(f.mean, 3, "ms"));
    figures.note(label + "standard deviation", fixed(f.deviation, 2, "ms"));
    figures.show(label + "the last 100 presses off the start's grid by",
                 fixed(whole.meanOff, 2, "ms"), "< 2 ms", std::fabs(whole.meanOff) < 2);
    figures.show(label + "resident memory growth",
                 fixed(static_cast<double>(endKb - startKb) / 1024, 1, "MB"), "< 2 MB",
                 endKb - startKb < 2048);
    const std::size_t counted = times.size() > startClicks ? times.size() - startClicks : 1;
    figures.note(label + "processor time per click",
                 fixed((endCpu - startCpu) * 1e6 / static_cast<double>(counted), 0, "us"));
    return p.waitExit(5000) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    takeProgramOption(args, program);
    if (args.empty() || (args[0] != "peers" && args[0] != "long")) {
        std::fprintf(stderr, "usage: vantorello_pacebench peers | long [SECONDS] "
                             "[--program PATH]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "vantorello_pacebench: no X display; run it through "
                             "tools/with-xvfb.sh, never on a desktop in use\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    Figures figures;
    int rc = 0;
    try {
        rc = args[0] == "peers"
                 ? peers(figures)
                 : longRun(figures, args.size() > 1 ? std::atoi(args[1].c_str()) : 600);
    } catch (const std::exception& e) {
        figures.failed(args[0], e.what());
        return 1;
    }
    return rc != 0 || !figures.allMet() ? 1 : 0;
}
