#include "xobserver.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <poll.h>
#include <stdexcept>

#include "core/textcodec.h"
#include "program.h"
#include "xwindow.h"

namespace vantorello::testsupport {

namespace {

char32_t codepointforkeysym(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
        return static_cast<char32_t>(sym);
    if (sym == XK_EuroSign)
        return 0x20AC;
    if ((sym & 0xFF000000) == 0x01000000)
        return static_cast<char32_t>(sym & 0x00FFFFFF);
    return 0;
}

} // namespace

XObserver::XObserver(int x, int y, int width, int height, Watch watch) {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        throw std::runtime_error("no X display for the observer");
    window_ = openreceiverwindow(dpy_, x, y, width, height,
                                 ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                                     KeyReleaseMask | ExposureMask);
    // A name of its own, so that it is never taken for a window of the program's.
    XStoreName(dpy_, window_, "input observer");
    if (watch == mapping)
        XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
}

XObserver::~XObserver() {
    XDestroyWindow(dpy_, window_);
    XCloseDisplay(dpy_);
}

void XObserver::focus() {
    XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
    XSync(dpy_, False);
}

std::string XObserver::windowname(Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(dpy_, w, &name) && name) {
        out = name;
        XFree(name);
    }
    return out;
}

void XObserver::drain() {
    while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        const std::int64_t at = nowus();
        switch (ev.type) {
        case MappingNotify:
            XRefreshKeyboardMapping(&ev.xmapping);
            break;
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& b = ev.xbutton;
            events_.push_back({b.type, b.button, b.x_root, b.y_root, b.time, {}, 0, b.state, at});
            break;
        }
        case KeyPress:
        case KeyRelease: {
            XKeyEvent& k = ev.xkey;
            XInput in{k.type, 0, k.x_root, k.y_root, k.time, {}, k.keycode, k.state, at};
            if (k.type == KeyPress) {
                char buffer[16];
                KeySym sym = NoSymbol;
                XLookupString(&k, buffer, sizeof buffer, &sym, nullptr);
                if (const char32_t cp = codepointforkeysym(sym))
                    in.text = encodeutf8(cp);
            }
            events_.push_back(in);
            break;
        }
        case MapNotify:
            if (ev.xmap.event != window_ && ev.xmap.window != window_ && !ev.xmap.override_redirect)
                mapped_.push_back({ev.xmap.window, at});
            break;
        default:
            break;
        }
    }
}

bool XObserver::wait(int ms, int extra) {
    if (XPending(dpy_) > 0)
        return true;
    pollfd p[2] = {{fd(), POLLIN, 0}, {extra, POLLIN, 0}};
    return poll(p, extra >= 0 ? 2 : 1, ms) > 0;
}

const std::vector<XInput>&
XObserver::waitfor(const std::function<bool(const std::vector<XInput>&)>& done, int timeoutms) {
    const std::int64_t end = nowus() + static_cast<std::int64_t>(timeoutms) * 1000;
    for (;;) {
        drain();
        if (done(events_))
            break;
        const std::int64_t left = (end - nowus()) / 1000;
        if (left <= 0)
            break;
        wait(static_cast<int>(std::min<std::int64_t>(left, 50)));
    }
    return events_;
}

const std::vector<XInput>& XObserver::settle(int ms) {
    return waitfor([](const auto&) { return false; }, ms);
}

std::vector<XInput> XObserver::of(int type) const {
    std::vector<XInput> out;
    for (const auto& e : events_)
        if (e.type == type)
            out.push_back(e);
    return out;
}

std::vector<XInput> XObserver::buttons() const {
    std::vector<XInput> out;
    for (const auto& e : events_)
        if (e.type == ButtonPress || e.type == ButtonRelease)
            out.push_back(e);
    return out;
}

std::string XObserver::typed() const {
    std::string out;
    for (const auto& e : events_)
        out += e.text;
    return out;
}

std::vector<KeySym> keyboardmapping() {
    Display* dpy = XOpenDisplay(nullptr);
    int min, max, per;
    XDisplayKeycodes(dpy, &min, &max);
    KeySym* syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min), max - min + 1, &per);
    std::vector<KeySym> out(syms, syms + static_cast<std::size_t>(max - min + 1) *
                                             static_cast<std::size_t>(per));
    XFree(syms);
    XCloseDisplay(dpy);
    return out;
}

} // namespace vantorello::testsupport
