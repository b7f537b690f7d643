// The program put together as its main does, over the X11 desktop, with two additions: the
// moment each run tick starts and the moment its click has been handed to the X server,
// written to standard output on the monotonic clock, so the latency benchmark can set them
// against the moment the injected press reaches its observer.
//   vantorello_latencyprobe FILE.vtl
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <string>
#include <time.h>
#include <unistd.h>

#include "actionfile/actionfile.h"
#include "app/program.h"
#include "platform/x11/x11desktop.h"

namespace {

void stamp(const char* what) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", what,
                                static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000);
    if (n > 0) [[maybe_unused]]
        const ssize_t written = ::write(1, line, static_cast<std::size_t>(n));
}

// The X11 desktop, noting when each click has been sent.
class StampingDesktop : public vantorello::X11Desktop {
  public:
    void click(vantorello::MouseButton button) override {
        X11Desktop::click(button);
        stamp("sent");
    }
};

// Sees the run timer's event before the timer turns it into its timeout, which runs the tick.
class TickStart : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            char line[64];
            const int n =
                std::snprintf(line, sizeof line, "tick %lld\n",
                              static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000);
            if (n > 0 && ::write(1, line, static_cast<std::size_t>(n)) < 0)
                return false;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    using namespace vantorello;
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantorello_latencyprobe FILE.vtl\n");
        return 2;
    }
    StampingDesktop desktop;
    if (!desktop.ok()) {
        std::fprintf(stderr, "vantorello_latencyprobe: %s\n", desktop.error().c_str());
        return 1;
    }
    QApplication app(argc, argv);
    // As --autostart: the run starts once the window is shown, with the table loaded here.
    CommandLine commandLine;
    commandLine.autostart = true;
    Program program(desktop, commandLine);
    if (loadActions(program.table, argv[1]) != LoadOutcome::Loaded)
        return 1;
    auto* timer = program.window.findChild<QTimer*>(QStringLiteral("runTimer"));
    if (!timer) {
        std::fprintf(stderr, "vantorello_latencyprobe: the window has no run timer\n");
        return 1;
    }
    TickStart tickStart;
    timer->installEventFilter(&tickStart);
    program.window.show();
    return app.exec();
}
