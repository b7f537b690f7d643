// The benchmarks' receiver: a plain X window of a client of its own that notes each input
// event with the X server's timestamp and the moment this process read it, and watches the
// screen for newly mapped windows.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantorello::bench {

// Microseconds on the monotonic clock, the clock the X server stamps its events with.
std::int64_t nowus();

struct Seen {
    int type = 0;            // ButtonPress, ButtonRelease, KeyPress, KeyRelease, MotionNotify
    unsigned int detail = 0; // button number or keycode
    int x = 0, y = 0;        // on the screen
    Time server = 0;         // milliseconds
    std::int64_t readus = 0;
    std::string text; // what a key press typed
};

struct Mapped {
    Window window = 0;
    std::int64_t readus = 0;
};

class Observer {
  public:
    Observer(int x, int y, int width, int height);
    ~Observer();
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    int fd() const { return ConnectionNumber(dpy_); }
    // Reads what has arrived, stamping each event as it is taken.
    void drain();
    // Waits up to the given time for something to read on the connection or on extra.
    bool wait(int ms, int extra = -1);
    void focus();
    std::string windowname(Window w);

    std::vector<Seen> events;
    std::vector<Mapped> mapped;

    std::vector<Seen> of(int type) const;
    std::string typed() const;

  private:
    Display* dpy_ = nullptr;
    Window window_ = 0;
};

} // namespace vantorello::bench
