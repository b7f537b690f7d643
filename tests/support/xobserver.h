// A plain X window of a separate client that records the input it receives, each event with
// the server's time and the moment this process read it: the independent receiver for the
// tests and benchmarks that inject real input.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantorello::testSupport {

struct XInput {
    int type = 0; // ButtonPress, ButtonRelease, KeyPress, KeyRelease
    unsigned int button = 0;
    int rootX = 0;
    int rootY = 0;
    Time time = 0;    // the server's, in milliseconds
    std::string text; // what a key press typed, UTF-8
    unsigned int keycode = 0;
    unsigned int state = 0;  // the modifiers and buttons held, as the event gives them
    std::int64_t readUs = 0; // when this process read it, on the monotonic clock
};

// A top-level window that another client mapped while the observer watched.
struct Mapped {
    Window window = 0;
    std::int64_t readUs = 0;
};

class XObserver {
  public:
    // With mapping, it also notes the top-level windows that other clients map.
    enum Watch { Input, Mapping };
    XObserver(int x, int y, int width, int height, Watch watch = Input);
    ~XObserver();
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    Window window() const { return m_window; }
    Display* display() const { return m_dpy; }
    int fd() const { return ConnectionNumber(m_dpy); }
    // Takes the keyboard focus.
    void focus();
    std::string windowName(Window w);

    // Reads what has arrived, without waiting.
    void drain();
    // Waits up to the given time for something to read here or on the extra descriptor.
    bool wait(int ms, int extra = -1);
    // Reads events until done(all so far) holds or the time is up; returns all so far.
    const std::vector<XInput>& waitFor(const std::function<bool(const std::vector<XInput>&)>& done,
                                       int timeoutMs = 2000);
    // Everything that arrives within the given time.
    const std::vector<XInput>& settle(int ms = 200);

    const std::vector<XInput>& events() const { return m_events; }
    const std::vector<Mapped>& mapped() const { return m_mapped; }
    std::vector<XInput> of(int type) const;
    std::vector<XInput> buttons() const;
    std::string typed() const;
    void clear() { m_events.clear(); }

  private:
    Display* m_dpy = nullptr;
    Window m_window = 0;
    std::vector<XInput> m_events;
    std::vector<Mapped> m_mapped;
};

// The keyboard mapping as the server holds it now.
std::vector<KeySym> keyboardMapping();

} // namespace vantorello::testSupport
