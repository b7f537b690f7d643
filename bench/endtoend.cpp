// The real program on the current (private) X server, measured from outside: it is started
// with an action set written by the save routine, and an X window of this process's own
// receives the input it injects.
//   vantorello_endtoend ticks [INTERVAL] | typing | stall | latency | resources
//                       [--program PATH]
// and for the long run under valgrind (bench/endurance-valgrind.sh):
//   vantorello_endtoend writeSet endurance FILE.vtl | receive SECONDS
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchtext.h"
#include "core/textcodec.h"
#include "figures.h"
#include "periodfigures.h"
#include "programoption.h"
#include "support/actionsets.h"
#include "support/program.h"
#include "support/receiverprocess.h"
#include "support/xobserver.h"

using namespace vantorello::bench;
using vantorello::testSupport::nowUs;
using vantorello::testSupport::Program;
using vantorello::testSupport::Scratch;
using vantorello::testSupport::writeActionSet;
using vantorello::testSupport::XInput;
using vantorello::testSupport::XObserver;

namespace {

// The observer sits right of the program's window; the actions click and type inside it.
constexpr int obsX = 700, obsY = 100, obsW = 400, obsH = 300;
constexpr int clickX = 900, clickY = 250;

std::string program = VANTORELLO_PROGRAM;

struct Session {
    XObserver obs{obsX, obsY, obsW, obsH, XObserver::Mapping};
    std::unique_ptr<Program> app;

    void start(const std::vector<std::string>& args) {
        app = std::make_unique<Program>(program, args);
    }

    // Reads input and the program's output until done() holds or the time is up.
    bool until(const std::function<bool()>& done, int timeoutMs) {
        const std::int64_t end = nowUs() + static_cast<std::int64_t>(timeoutMs) * 1000;
        for (;;) {
            obs.drain();
            if (app)
                app->readOutput();
            if (done())
                return true;
            const std::int64_t left = (end - nowUs()) / 1000;
            if (left <= 0)
                return false;
            obs.wait(static_cast<int>(std::min<std::int64_t>(left, 100)), app ? app->outFd() : -1);
        }
    }
    void pause(int ms) {
        until([] { return false; }, ms);
    }

    // The moment the program's main window was mapped, as this process saw it; 0 if never.
    std::int64_t mainWindowMapped(int timeoutMs) {
        std::int64_t at = 0;
        until(
            [&] {
                for (const auto& m : obs.mapped())
                    if (obs.windowName(m.window) == "Vantorello") {
                        at = m.readUs;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return at;
    }
};

// How late this machine wakes a thread that sleeps 1 ms, measured beside a benchmark: when
// a period or a latency is off, this tells whether every process was late at the time.
class WakeupWatch {
  public:
    WakeupWatch()
        : m_thread([this] {
              while (!m_stop) {
                  const std::int64_t before = nowUs();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const std::int64_t late = nowUs() - before - 1000;
                  m_worst = std::max<std::int64_t>(m_worst, late);
                  m_over2 += late > 2000;
              }
          }) {}
    ~WakeupWatch() { finish(); }
    void finish() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    void note(Figures& figures) {
        finish();
        figures.note("meanwhile, a 1 ms sleep here woke late by up to",
                     fixed(static_cast<double>(m_worst) / 1000, 1, "ms"));
        figures.note("meanwhile, 1 ms sleeps woken over 2 ms late", std::to_string(m_over2));
    }

  private:
    std::atomic<bool> m_stop{false};
    std::int64_t m_worst = 0;
    int m_over2 = 0;
    std::thread m_thread;
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<XInput> leftPresses(const XObserver& obs) {
    std::vector<XInput> out;
    for (const auto& e : obs.of(ButtonPress))
        if (e.button == Button1)
            out.push_back(e);
    return out;
}

int usage();

// Ticks: one active "Left Click" slot; the presses' server times give the run's periods.
int ticks(Figures& figures, int interval, int tickCount) {
    Scratch scratch;
    const std::string file = scratch.path("ticks.vtl");
    writeActionSet(file, {{1, "Left Click", clickX, clickY, interval, ""}});
    Session s;
    // --verbose: the program's own time of each action, to tell a late tick from a late
    // X server when a period is off.
    s.start({"--verbose", "--autostart", file});
    WakeupWatch wakeups;
    const int each = interval + 1;
    const std::size_t presses = static_cast<std::size_t>(tickCount / each + 1);
    const std::string label =
        "interval " + std::to_string(interval) + ", " + std::to_string(tickCount) + " ticks: ";
    if (!s.until([&] { return leftPresses(s.obs).size() >= presses; }, (tickCount + 10) * 1000)) {
        figures.failed(label + "presses", std::to_string(leftPresses(s.obs).size()) + " of " +
                                              std::to_string(presses) + " arrived");
        return 1;
    }
    const auto p = leftPresses(s.obs);
    std::vector<double> times;
    bool inplace = true;
    for (std::size_t i = 0; i < presses; ++i)
        times.push_back(static_cast<double>(p[i].time));
    for (const auto& e : p)
        inplace = inplace && e.rootX == clickX && e.rootY == clickY;
    std::vector<double> actions; // seconds since the run started, as the program wrote them
    for (const auto& [line, at] : s.app->lines())
        if (line.find("Doing action") != std::string::npos)
            actions.push_back(std::strtod(line.c_str(), nullptr));
    showPeriods(figures, label, times, 1000.0 * each, inplace, [&](std::size_t i, double period) {
        std::printf("  period %zu: %.0f ms between the presses", i + 1, period);
        if (i + 1 < actions.size())
            std::printf(", %.0f ms between the program's status lines",
                        (actions[i + 1] - actions[i]) * 1000);
        std::printf("\n");
    });
    wakeups.note(figures);
    return 0;
}

// Latency: from the start of a tick to the moment its press reaches the observer. The
// probe is the program's own window, engine and desktop with a note of each tick's start
// on the monotonic clock; the observer stamps each press on the same clock as it reads it.
int latency(Figures& figures, int tickCount) {
    Scratch scratch;
    const std::string file = scratch.path("latency.vtl");
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 0, ""}});
    Session s;
    s.app = std::make_unique<Program>(VANTORELLO_LATENCYPROBE, std::vector<std::string>{file});
    WakeupWatch wakeups;
    const auto presses = [&] { return leftPresses(s.obs); };
    if (!s.until([&] { return presses().size() >= static_cast<std::size_t>(tickCount); },
                 (tickCount + 10) * 1000)) {
        figures.failed("latency", std::to_string(presses().size()) + " of " +
                                      std::to_string(tickCount) + " presses arrived");
        return 1;
    }
    std::vector<std::int64_t> starts, sent;
    for (const auto& [line, at] : s.app->lines()) {
        if (line.rfind("tick ", 0) == 0)
            starts.push_back(std::atoll(line.c_str() + 5));
        if (line.rfind("sent ", 0) == 0)
            sent.push_back(std::atoll(line.c_str() + 5));
    }
    std::vector<double> ms;
    for (const auto& p : presses()) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), p.readUs);
        if (it == starts.begin())
            continue;
        ms.push_back(static_cast<double>(p.readUs - *(it - 1)) / 1000);
        // A slow one: was the click late leaving the program, late in the X server (its stamp
        // is whole milliseconds of the same clock) or only read late?
        if (ms.back() > 1.0) {
            const double start = static_cast<double>(*(it - 1)) / 1000;
            const auto out = std::lower_bound(sent.begin(), sent.end(), *(it - 1));
            std::printf("  slow tick: click sent %.3f ms after the start, stamped by the server "
                        "%.1f..%.1f ms after, read %.3f ms after\n",
                        out != sent.end() ? static_cast<double>(*out) / 1000 - start : -1.0,
                        static_cast<double>(p.time) - start,
                        static_cast<double>(p.time) + 1 - start, ms.back());
        }
    }
    if (ms.size() < static_cast<std::size_t>(tickCount)) {
        figures.failed("latency", "presses without a tick start before them");
        return 1;
    }
    // The program's own part: from the tick's start until the click has left for the server.
    std::vector<double> own;
    for (const std::int64_t t : starts) {
        const auto out = std::lower_bound(sent.begin(), sent.end(), t);
        if (out != sent.end() && *out - t < 500000)
            own.push_back(static_cast<double>(*out - t) / 1000);
    }
    const double med = median(ms);
    const double worst = *std::max_element(ms.begin(), ms.end());
    const std::string label =
        "latency tick start to press, " + std::to_string(ms.size()) + " ticks: ";
    figures.show(label + "median", fixed(med, 3, "ms"), "< 1 ms", med < 1.0);
    figures.note(label + "slowest", fixed(worst, 3, "ms"));
    figures.note("of it in the program (until the click is sent)", fixed(median(own), 3, "ms"));
    wakeups.note(figures);
    return 0;
}

int typing(Figures& figures, int repeats) {
    if (hundred.size() != 100) {
        figures.failed("typing", "the text is not 100 characters");
        return 1;
    }
    Scratch scratch;
    const std::string file = scratch.path("typing.vtl");
    // Interval 1: one text every other tick, so no text runs into the next tick.
    writeActionSet(file, {{1, "Write text", clickX, clickY, 1, hundred}});
    Session s;
    s.start({"--autostart", file});
    if (!s.mainWindowMapped(5000)) {
        figures.failed("typing", "the program's window did not appear");
        return 1;
    }
    s.pause(100);
    s.obs.focus();
    const std::size_t wanted = hundred.size() * static_cast<std::size_t>(repeats);
    s.until([&] { return s.obs.typed().size() >= wanted; }, 4000 + repeats * 2500);
    // The texts apart: key events more than half a second from the one before begin a text.
    std::vector<std::vector<XInput>> texts;
    for (const auto& e : s.obs.events()) {
        if (e.type != KeyPress && e.type != KeyRelease)
            continue;
        if (texts.empty() || e.readUs - texts.back().back().readUs > 500000)
            texts.emplace_back();
        texts.back().push_back(e);
    }
    bool inOrder = texts.size() >= static_cast<std::size_t>(repeats);
    double worst = 0;
    for (std::size_t t = 0; t < texts.size() && t < static_cast<std::size_t>(repeats); ++t) {
        std::string got;
        for (const auto& e : texts[t])
            got += e.text;
        inOrder = inOrder && got == hundred;
        if (got != hundred)
            std::printf("  text %zu arrived as \"%s\"\n", t + 1, got.c_str());
        // First key event to last, and the pause after the last character that the tick
        // also spends.
        const double ms =
            static_cast<double>(texts[t].back().readUs - texts[t].front().readUs) / 1000 + 10;
        worst = std::max(worst, ms);
    }
    figures.show("typing 100 characters: all arrive in order", inOrder ? "yes" : "no", "yes",
                 inOrder);
    figures.show("typing 100 characters: time, slowest of " + std::to_string(repeats),
                 fixed(worst, 1, "ms"), "<= 1050 ms", inOrder && worst <= 1050);
    return 0;
}

// Stall: how long a receiver may stop reading and still get a text of characters that have
// no key exactly. A real xterm is paused (SIGSTOP) just before the text comes and resumed
// after the stall; the whole text is typed meanwhile. Longer stalls until the first that
// loses something.
int stall(Figures& figures) {
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "日本語 café €5 żółw ☺ ";
    const double stalls[] = {1, 2, 3, 4, 4.5, 5, 5.5, 6, 7};
    double limit = 0, lost = 0;
    const auto keymap = vantorello::testSupport::keyboardMapping();
    for (const double seconds : stalls) {
        Scratch scratch;
        const std::string file = scratch.path("stall.vtl");
        writeActionSet(file, {{1, "Write text", clickX, clickY, 300, text}});
        vantorello::testSupport::ReceiverProcess xterm(scratch.path(""));
        if (!xterm.ready()) {
            figures.failed("stall", "no xterm");
            return 1;
        }
        Session s;
        s.start({"--verbose", "--autostart", file});
        bool started = false;
        s.until(
            [&] {
                for (const auto& line : s.app->lines())
                    started = started || line.text.find("Automation started") != std::string::npos;
                return started;
            },
            5000);
        if (!started) {
            figures.failed("stall", "the run did not start");
            return 1;
        }
        xterm.focus();
        s.pause(800); // the first tick, and with it the text, comes a second after the start
        xterm.stop();
        const bool before = xterm.typed().empty();
        s.pause(static_cast<int>(seconds * 1000));
        xterm.resume();
        const std::string got = xterm.typed(text.size(), std::chrono::milliseconds(3000));
        std::printf("  stopped %.1f s: %s\n", seconds, got == text ? "exact" : got.c_str());
        if (!before) {
            figures.failed("stall", "the text came before the receiver stopped");
            return 1;
        }
        // Every lent keycode comes back once its grace is over; the next program starts clean.
        if (!s.until([&] { return vantorello::testSupport::keyboardMapping() == keymap; }, 10000)) {
            figures.failed("stall", "lent keycodes were not given back");
            return 1;
        }
        if (got != text) {
            lost = seconds;
            break;
        }
        limit = seconds;
    }
    figures.show("receiver stopped, text still exact, up to", fixed(limit, 1, "s"), ">= 2 s",
                 limit >= 2);
    figures.note("first stall that lost characters", lost > 0 ? fixed(lost, 1, "s") : "none");

    // What the grace period costs: a text of more different characters without a key than
    // the spare keycodes hold waits for places to come free.
    std::u32string many;
    for (char32_t ch = 0x4E00; ch < 0x4E00 + 160; ++ch)
        many.push_back(ch);
    const std::string cjk = vantorello::encodeUtf8(many);
    Scratch scratch;
    const std::string file = scratch.path("many.vtl");
    writeActionSet(file, {{1, "Write text", clickX, clickY, 300, cjk}});
    vantorello::testSupport::ReceiverProcess xterm(scratch.path(""));
    Session s;
    s.start({"--autostart", file});
    xterm.focus();
    const std::int64_t start = nowUs();
    std::string got;
    s.until([&] { return (got = xterm.typed()).size() >= cjk.size(); }, 120000);
    figures.show("160 different characters without a key: exact", got == cjk ? "yes" : "no", "yes",
                 got == cjk);
    figures.note("the same: time from the run's start",
                 fixed(static_cast<double>(nowUs() - start) / 1e6, 1, "s"));
    return 0;
}

// Resources: start-up time to the mapped window, resident memory, processor time at rest
// and during a run.
int resources(Figures& figures, int seconds) {
    {
        Session s;
        s.start({});
        const std::int64_t mapped = s.mainWindowMapped(5000);
        if (!mapped) {
            figures.failed("resources", "the program's window did not appear");
            return 1;
        }
        const double mapMs = static_cast<double>(mapped - s.app->startedUs()) / 1000;
        figures.show("window mapped after the process start", fixed(mapMs, 0, "ms"), "<= 300 ms",
                     mapMs <= 300);
        s.pause(2000);
        const double mb = static_cast<double>(s.app->residentKb()) / 1024;
        figures.show("resident memory after start-up", fixed(mb, 1, "MB"), "< 40 MB", mb < 40);
        const double before = s.app->cpuSeconds();
        const std::int64_t from = nowUs();
        s.pause(seconds * 1000);
        const double share =
            (s.app->cpuSeconds() - before) / (static_cast<double>(nowUs() - from) / 1e6) * 100;
        figures.show("processor while idle, " + std::to_string(seconds) + " s",
                     fixed(share, 3, "%"), "< 0.5 %", share < 0.5);
    }
    Scratch scratch;
    const std::string file = scratch.path("interval5.vtl");
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 5, ""}});
    Session s;
    s.start({"--autostart", file});
    // Past the first action, so the run is under way.
    if (!s.until([&] { return !leftPresses(s.obs).empty(); }, 5000)) {
        figures.failed("resources", "the run at interval 5 performed nothing");
        return 1;
    }
    const double before = s.app->cpuSeconds();
    const std::int64_t from = nowUs();
    s.pause(seconds * 1000);
    const double share =
        (s.app->cpuSeconds() - before) / (static_cast<double>(nowUs() - from) / 1e6) * 100;
    const std::size_t presses = leftPresses(s.obs).size();
    figures.show("processor during a run at interval 5, " + std::to_string(seconds) + " s",
                 fixed(share, 3, "%"), "< 0.5 %", share < 0.5 && presses > 1);
    return 0;
}

// The action set of the long run under valgrind: a left click and a 50-character text,
// both at interval 0, in the observer's window.
const std::string fifty = "Fifty characters, typed: 0123456789 ABC xyz (!?)..";

int writeSet(const std::string& name, const std::string& file) {
    if (name != "endurance" || fifty.size() != 50)
        return usage();
    writeActionSet(file, {{1, "Left Click", clickX, clickY, 0, ""},
                          {2, "Write text", clickX, clickY, 0, fifty}});
    return 0;
}

// The receiving window of the long run: counts what arrives and reports it every minute.
int receive(int seconds) {
    XObserver obs{obsX, obsY, obsW, obsH};
    const std::int64_t end = nowUs() + static_cast<std::int64_t>(seconds) * 1000000;
    std::int64_t report = nowUs() + 60000000;
    std::int64_t refocus = 0;
    std::size_t presses = 0, texts = 0, wrong = 0;
    std::string line;
    for (;;) {
        obs.wait(1000);
        obs.drain();
        for (const auto& e : obs.events()) {
            if (e.type == ButtonPress)
                ++presses;
            line += e.text;
        }
        obs.clear();
        // Each text arrives whole, one after the other.
        for (std::size_t at; (at = line.find("..")) != std::string::npos;) {
            const std::string text = line.substr(0, at + 2);
            (text == fifty ? texts : wrong) += 1;
            line.erase(0, at + 2);
        }
        const std::int64_t now = nowUs();
        if (now >= report || now >= end) {
            std::printf("received: %zu presses, %zu whole texts, %zu damaged texts\n", presses,
                        texts, wrong);
            std::fflush(stdout);
            report += 60000000;
        }
        if (now >= end)
            return wrong == 0 ? 0 : 1;
        // The keyboard focus stays here whatever the program's window does.
        if (now >= refocus) {
            obs.focus();
            refocus = now + 1000000;
        }
    }
}

int usage() {
    std::fprintf(stderr, "usage: vantorello_endtoend ticks [INTERVAL] | typing | stall | "
                         "latency | resources   [--program PATH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    takeProgramOption(args, program);
    if (args.empty())
        return usage();
    if (args[0] == "writeSet" && args.size() == 3) {
        try {
            return writeSet(args[1], args[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vantorello_endtoend: %s\n", e.what());
            return 1;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "vantorello_endtoend: no X display; run it through "
                             "tools/with-xvfb.sh, never on a desktop in use\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    Figures figures;
    int rc = 0;
    try {
        if (args[0] == "ticks")
            rc = ticks(figures, args.size() > 1 ? std::atoi(args[1].c_str()) : 0, 30);
        else if (args[0] == "typing")
            rc = typing(figures, 3);
        else if (args[0] == "stall")
            rc = stall(figures);
        else if (args[0] == "latency")
            rc = latency(figures, args.size() > 1 ? std::atoi(args[1].c_str()) : 20);
        else if (args[0] == "resources")
            rc = resources(figures, 30);
        else if (args[0] == "receive" && args.size() == 2)
            return receive(std::atoi(args[1].c_str()));
        else
            return usage();
    } catch (const std::exception& e) {
        figures.failed(args[0], e.what());
        return 1;
    }
    return rc != 0 || !figures.allMet() ? 1 : 0;
}
