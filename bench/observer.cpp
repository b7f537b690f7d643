/*
 * Opens a private X connection with one window on it and records the input that window receives,
 * along with top-level windows that other clients map. Callers alternate wait, which sleeps until
 * something is readable, with drain, which moves the queued events into the two public lists. The
 * lookups by type and by typed text search only what drain has already stored, and nothing here
 * empties the lists.
 */
#include "observer.h"

#include <X11/Xutil.h>

#include <poll.h>
#include <stdexcept>
#include <time.h>

#include "support/xwindow.h"

namespace vantorello::bench {

std::int64_t nowus() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // Whole microseconds, rounded down: 2 s and 1999 ns give 2000001.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

Observer::Observer(int x, int y, int width, int height) {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        throw std::runtime_error("no X display for the observer");
    window_ = testsupport::openreceiverwindow(dpy_, x, y, width, height,
                                              ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                                                  KeyReleaseMask | PointerMotionMask);
    XStoreName(dpy_, window_, "benchmark observer");
    // Map events of other clients' top-level windows reach this connection only through this
    // selection on the root.
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    // Waits until the server has handled the requests above, so a program started after
    // construction cannot map its window unseen. False keeps events already queued.
    XSync(dpy_, False);
}

Observer::~Observer() {
    XDestroyWindow(dpy_, window_);
    XCloseDisplay(dpy_);
}

void Observer::focus() {
    XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
    XSync(dpy_, False);
}

std::string Observer::windowname(Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(dpy_, w, &name) && name) {
        out = name;
        XFree(name);
    }
    return out;
}

void Observer::drain() {
    // XNextEvent blocks on an empty queue, so it is called only while XPending reports an event.
    while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        const std::int64_t at = nowus();
        switch (ev.type) {
        case ButtonPress:
        case ButtonRelease:
            events.push_back({ev.type,
                              ev.xbutton.button,
                              ev.xbutton.x_root,
                              ev.xbutton.y_root,
                              ev.xbutton.time,
                              at,
                              {}});
            break;
        case MotionNotify:
            events.push_back(
                {ev.type, 0, ev.xmotion.x_root, ev.xmotion.y_root, ev.xmotion.time, at, {}});
            break;
        case KeyPress:
        case KeyRelease: {
            Seen s{ev.type, ev.xkey.keycode, ev.xkey.x_root, ev.xkey.y_root, ev.xkey.time, at, {}};
            if (ev.type == KeyPress) {
                char buffer[16];
                KeySym sym = NoSymbol;
                const int n = XLookupString(&ev.xkey, buffer, sizeof buffer, &sym, nullptr);
                // XLookupString does not terminate the buffer, so the returned length decides how
                // much is text; a key such as Shift leaves it empty.
                s.text.assign(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
            }
            events.push_back(s);
            break;
        }
        case MapNotify:
            // Skips the observer's own window and override-redirect ones, such as menus and
            // tooltips, which bypass the window manager.
            if (ev.xmap.event != window_ && ev.xmap.window != window_ && !ev.xmap.override_redirect)
                mapped.push_back({ev.xmap.window, at});
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&ev.xmapping);
            break;
        default:
            break;
        }
    }
}

bool Observer::wait(int ms, int extra) {
    // Xlib may already hold events it has read from the socket; poll would not see those and could
    // sleep out the whole timeout.
    if (XPending(dpy_) > 0)
        return true;
    pollfd p[2] = {{fd(), POLLIN, 0}, {extra, POLLIN, 0}};
    // A negative extra leaves the second entry out. A timeout or a poll error gives false, and
    // true may mean that only extra is ready.
    return poll(p, extra >= 0 ? 2 : 1, ms) > 0;
}

std::vector<Seen> Observer::of(int type) const {
    std::vector<Seen> out;
    for (const auto& e : events)
        if (e.type == type)
            out.push_back(e);
    return out;
}

std::string Observer::typed() const {
    std::string out;
    // Only key presses carry text, so the other events add nothing.
    for (const auto& e : events)
        out += e.text;
    return out;
}

} // namespace vantorello::bench
