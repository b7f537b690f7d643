#include "xobserver.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <poll.h>
#include <stdexcept>

#include "core/textcodec.h"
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

XObserver::XObserver(int x, int y, int width, int height) {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        throw std::runtime_error("no X display for the observer");
    window_ = openreceiverwindow(dpy_, x, y, width, height,
                                 ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                                     KeyReleaseMask | ExposureMask);
}

XObserver::~XObserver() {
    if (dpy_) {
        XDestroyWindow(dpy_, window_);
        XCloseDisplay(dpy_);
    }
}

void XObserver::focus() {
    XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
    XSync(dpy_, False);
}

void XObserver::drain() {
    while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        switch (ev.type) {
        case MappingNotify:
            XRefreshKeyboardMapping(&ev.xmapping);
            break;
        case ButtonPress:
        case ButtonRelease:
            events_.push_back({ev.type,
                               ev.xbutton.button,
                               ev.xbutton.x_root,
                               ev.xbutton.y_root,
                               ev.xbutton.time,
                               {},
                               0,
                               ev.xbutton.state});
            break;
        case KeyPress:
        case KeyRelease: {
            XInput in{ev.type,      0,  ev.xkey.x_root,  ev.xkey.y_root,
                      ev.xkey.time, {}, ev.xkey.keycode, ev.xkey.state};
            if (ev.type == KeyPress) {
                char buffer[16];
                KeySym sym = NoSymbol;
                XLookupString(&ev.xkey, buffer, sizeof buffer, &sym, nullptr);
                if (const char32_t cp = codepointforkeysym(sym))
                    in.text = encodeutf8(cp);
            }
            events_.push_back(in);
            break;
        }
        default:
            break;
        }
    }
}

const std::vector<XInput>&
XObserver::waitfor(const std::function<bool(const std::vector<XInput>&)>& done, int timeoutms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutms);
    for (;;) {
        drain();
        if (done(events_))
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
    return events_;
}

const std::vector<XInput>& XObserver::settle(int ms) {
    return waitfor([](const auto&) { return false; }, ms);
}

std::string XObserver::typed() const {
    std::string out;
    for (const auto& e : events_)
        out += e.text;
    return out;
}

std::vector<XInput> XObserver::buttons() const {
    std::vector<XInput> out;
    for (const auto& e : events_)
        if (e.type == ButtonPress || e.type == ButtonRelease)
            out.push_back(e);
    return out;
}

std::vector<KeySym> keyboardmapping() {
    Display* dpy = XOpenDisplay(nullptr);
    int min, max, per;
    XDisplayKeycodes(dpy, &min, &max);
    KeySym* syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min), max - min + 1, &per);
    std::vector<KeySym> out(syms, syms + static_cast<std::size_t>(max - min + 1) * per);
    XFree(syms);
    XCloseDisplay(dpy);
    return out;
}

} // namespace vantorello::testsupport
