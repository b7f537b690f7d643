// Real keys and clicks through XTest on the test's X server, from a connection of the test's
// own, as a user's keyboard and mouse give them.
#pragma once

#include <string>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vantorello::testSupport {

class RealInput {
  public:
    RealInput() : m_dpy(XOpenDisplay(nullptr)) {}
    ~RealInput() {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    RealInput(const RealInput&) = delete;
    RealInput& operator=(const RealInput&) = delete;

    Display* display() const { return m_dpy; }

    // One key pressed and let go, with Shift held around it when asked.
    void tap(KeySym sym, bool shift = false) {
        const KeyCode code = XKeysymToKeycode(m_dpy, sym);
        const KeyCode shiftKey = XKeysymToKeycode(m_dpy, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(m_dpy, shiftKey, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_dpy, shiftKey, False, CurrentTime);
        XFlush(m_dpy);
    }

    // A key held with Control, as Ctrl+A.
    void control(KeySym sym) {
        const KeyCode ctrl = XKeysymToKeycode(m_dpy, XK_Control_L);
        XTestFakeKeyEvent(m_dpy, ctrl, True, CurrentTime);
        tap(sym);
        XTestFakeKeyEvent(m_dpy, ctrl, False, CurrentTime);
        XFlush(m_dpy);
    }

    // Printable ASCII on the US layout; capitals and shifted signs with Shift.
    void type(const std::string& text) {
        for (const char ch : text) {
            const KeySym sym = static_cast<KeySym>(static_cast<unsigned char>(ch));
            const KeyCode code = XKeysymToKeycode(m_dpy, sym);
            tap(sym, XkbKeycodeToKeysym(m_dpy, code, 0, 0) != sym);
        }
    }

    // A press and release of the left button at a place on the root window.
    void click(int x, int y) {
        XTestFakeMotionEvent(m_dpy, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
        XFlush(m_dpy);
    }

  private:
    Display* m_dpy;
};

} // namespace vantorello::testSupport
