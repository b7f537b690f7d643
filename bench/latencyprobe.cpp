// The program's own parts put together as its main does (the X11 desktop, the run engine
// and the main window), with two additions: the moment each run tick starts and the moment
// its click has been handed to the X server, written to standard output on the monotonic
// clock, so the latency benchmark can set them against the moment the injected press
// reaches its observer.
//   vantorello_latencyprobe FILE.vtl
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <string>
#include <time.h>
#include <unistd.h>

#include "actionfile/actionfile.h"
#include "core/actiontable.h"
#include "core/randomsource.h"
#include "core/runengine.h"
#include "mainwindow/form1.h"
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
class StampingDesktop : public vantorello::Desktop {
  public:
    explicit StampingDesktop(vantorello::Desktop& d) : d_(d) {}
    bool GetCursorPos(vantorello::Point& p) override { return d_.GetCursorPos(p); }
    bool SetCursorPos(std::int32_t x, std::int32_t y) override { return d_.SetCursorPos(x, y); }
    void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                     std::uintptr_t extra) override {
        d_.mouse_event(flags, dx, dy, data, extra);
        stamp("sent");
    }
    void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                     std::uintptr_t extra) override {
        d_.keybd_event(vk, scan, flags, extra);
    }
    std::int16_t VkKeyScanA(char ch) override { return d_.VkKeyScanA(ch); }
    bool CharToOemA(const char* src, char* dst) override { return d_.CharToOemA(src, dst); }
    std::uint32_t OemKeyScan(std::uint16_t oem) override { return d_.OemKeyScan(oem); }
    std::uint32_t MapVirtualKeyA(std::uint32_t code, std::uint32_t maptype) override {
        return d_.MapVirtualKeyA(code, maptype);
    }
    void Sleep(std::uint32_t ms) override { d_.Sleep(ms); }
    bool SetCapture(vantorello::WindowHandle w) override { return d_.SetCapture(w); }
    bool ReleaseCapture() override { return d_.ReleaseCapture(); }
    bool SetWindowPos(vantorello::WindowHandle w, std::intptr_t after, int x, int y, int cx, int cy,
                      std::uint32_t flags) override {
        return d_.SetWindowPos(w, after, x, y, cx, cy, flags);
    }
    std::intptr_t ShellExecuteA(vantorello::WindowHandle w, const char* verb, const char* file,
                                const char* parameters, const char* directory,
                                int showcmd) override {
        return d_.ShellExecuteA(w, verb, file, parameters, directory, showcmd);
    }
    void typeunicode(char32_t cp) override { d_.typeunicode(cp); }
    void begintyping() override { d_.begintyping(); }
    void endtyping() override { d_.endtyping(); }
    bool registerhotkey(vantorello::WindowHandle w) override { return d_.registerhotkey(w); }
    void unregisterhotkey() override { d_.unregisterhotkey(); }
    void setlistener(vantorello::DesktopListener* l) override { d_.setlistener(l); }
    int eventsource() override { return d_.eventsource(); }
    void pumpevents() override { d_.pumpevents(); }

  private:
    vantorello::Desktop& d_;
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
    X11Desktop x11;
    if (!x11.ok()) {
        std::fprintf(stderr, "vantorello_latencyprobe: %s\n", x11.error().c_str());
        return 1;
    }
    StampingDesktop desktop(x11);
    QApplication app(argc, argv);
    ActionTable table;
    ClockRandom random;
    RunEngine engine(table, desktop, random);
    // The old switch: a run starts once the window is shown, with the table loaded below.
    Form1 form(
        table, engine, desktop, [&random] { random.seedfromclock(); }, QStringLiteral("\\a"));
    if (!loadactions(table, form, argv[1]))
        return 1;
    auto* timer = form.findChild<QTimer*>(QStringLiteral("Timer1"));
    if (!timer) {
        std::fprintf(stderr, "vantorello_latencyprobe: the window has no Timer1\n");
        return 1;
    }
    TickStart tickstart;
    timer->installEventFilter(&tickstart);
    form.show();
    return app.exec();
}
