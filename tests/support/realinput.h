// Real keys and clicks through XTest on the test's X server, from a connection of the test's
// own, as a user's keyboard and mouse give them.
#pragma once

#include <string>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vantorello::testsupport {

class RealInput {
  public:
    RealInput() : dpy_(XOpenDisplay(nullptr)) {}
    ~RealInput() {
        if (dpy_)
            XCloseDisplay(dpy_);
    }
    RealInput(const RealInput&) = delete;
    RealInput& operator=(const RealInput&) = delete;

    Display* display() const { return dpy_; }

    // One key pressed and let go, with Shift held around it when asked.
    void tap(KeySym sym, bool shift = false) {
        const KeyCode code = XKeysymToKeycode(dpy_, sym);
        const KeyCode shiftkey = XKeysymToKeycode(dpy_, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(dpy_, shiftkey, True, CurrentTime);
        XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(dpy_, shiftkey, False, CurrentTime);
        XFlush(dpy_);
    }

    // A key held with Control, as Ctrl+A.
    void control(KeySym sym) {
        const KeyCode ctrl = XKeysymToKeycode(dpy_, XK_Control_L);
        XTestFakeKeyEvent(dpy_, ctrl, True, CurrentTime);
        tap(sym);
        XTestFakeKeyEvent(dpy_, ctrl, False, CurrentTime);
        XFlush(dpy_);
    }

    // Printable ASCII on the US layout; capitals and shifted signs with Shift.
    void type(const std::string& text) {
        for (const char ch : text) {
            const KeySym sym = static_cast<KeySym>(static_cast<unsigned char>(ch));
            const KeyCode code = XKeysymToKeycode(dpy_, sym);
            tap(sym, XkbKeycodeToKeysym(dpy_, code, 0, 0) != sym);
        }
    }

    // A press and release of the left button at a place on the root window.
    void click(int x, int y) {
        XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
        XFlush(dpy_);
    }

  private:
    Display* dpy_;
};

} // namespace vantorello::testsupport
