// A plain X window of a separate client that records the input it receives: the
// independent receiver for tests that inject real input.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

namespace vantorello::testsupport {

struct XInput {
    int type = 0; // ButtonPress, ButtonRelease, KeyPress, KeyRelease
    unsigned int button = 0;
    int rootx = 0;
    int rooty = 0;
    Time time = 0;
    std::string text; // what a key press typed, UTF-8
    unsigned int keycode = 0;
    unsigned int state = 0; // the modifiers held, as the event gives them
};

class XObserver {
  public:
    XObserver(int x, int y, int width, int height);
    ~XObserver();
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    Window window() const { return window_; }
    Display* display() const { return dpy_; }
    // Takes the keyboard focus.
    void focus();

    // Reads events until done(all so far) holds or the time is up; returns all so far.
    const std::vector<XInput>& waitfor(const std::function<bool(const std::vector<XInput>&)>& done,
                                       int timeoutms = 2000);
    // Everything that arrives within the given time.
    const std::vector<XInput>& settle(int ms = 200);
    std::string typed() const;
    std::vector<XInput> buttons() const;
    void clear() { events_.clear(); }

  private:
    void drain();

    Display* dpy_ = nullptr;
    Window window_ = 0;
    std::vector<XInput> events_;
};

// The keyboard mapping as the server holds it now.
std::vector<KeySym> keyboardmapping();

} // namespace vantorello::testsupport
