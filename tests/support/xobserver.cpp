#include "xobserver.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <poll.h>
#include <stdexcept>

#include "core/textcodec.h"
#include "program.h"
#include "xwindow.h"

namespace vantorello::testSupport {

namespace {

char32_t codePointForKeysym(KeySym sym) {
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
    m_dpy = XOpenDisplay(nullptr);
    if (!m_dpy)
        throw std::runtime_error("no X display for the observer");
    m_window = openReceiverWindow(m_dpy, x, y, width, height,
                                  ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                                      KeyReleaseMask | ExposureMask);
    // A name of its own, so that it is never taken for a window of the program's.
    XStoreName(m_dpy, m_window, "input observer");
    if (watch == Mapping)
        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
    XSync(m_dpy, False);
}

XObserver::~XObserver() {
    XDestroyWindow(m_dpy, m_window);
    XCloseDisplay(m_dpy);
}

void XObserver::focus() {
    XSetInputFocus(m_dpy, m_window, RevertToParent, CurrentTime);
    XSync(m_dpy, False);
}

std::string XObserver::windowName(Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(m_dpy, w, &name) && name) {
        out = name;
        XFree(name);
    }
    return out;
}

void XObserver::drain() {
    while (XPending(m_dpy) > 0) {
        XEvent ev;
        XNextEvent(m_dpy, &ev);
        const std::int64_t at = nowUs();
        switch (ev.type) {
        case MappingNotify:
            XRefreshKeyboardMapping(&ev.xmapping);
            break;
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& b = ev.xbutton;
            m_events.push_back({b.type, b.button, b.x_root, b.y_root, b.time, {}, 0, b.state, at});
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
                if (const char32_t cp = codePointForKeysym(sym))
                    in.text = encodeUtf8(cp);
            }
            m_events.push_back(in);
            break;
        }
        case MapNotify:
            if (ev.xmap.event != m_window && ev.xmap.window != m_window &&
                !ev.xmap.override_redirect)
                m_mapped.push_back({ev.xmap.window, at});
            break;
        default:
            break;
        }
    }
}

bool XObserver::wait(int ms, int extra) {
    if (XPending(m_dpy) > 0)
        return true;
    pollfd p[2] = {{fd(), POLLIN, 0}, {extra, POLLIN, 0}};
    return poll(p, extra >= 0 ? 2 : 1, ms) > 0;
}

const std::vector<XInput>&
XObserver::waitFor(const std::function<bool(const std::vector<XInput>&)>& done, int timeoutMs) {
    const std::int64_t end = nowUs() + static_cast<std::int64_t>(timeoutMs) * 1000;
    for (;;) {
        drain();
        if (done(m_events))
            break;
        const std::int64_t left = (end - nowUs()) / 1000;
        if (left <= 0)
            break;
        wait(static_cast<int>(std::min<std::int64_t>(left, 50)));
    }
    return m_events;
}

const std::vector<XInput>& XObserver::settle(int ms) {
    return waitFor([](const auto&) { return false; }, ms);
}

std::vector<XInput> XObserver::of(int type) const {
    std::vector<XInput> out;
    for (const auto& e : m_events)
        if (e.type == type)
            out.push_back(e);
    return out;
}

std::vector<XInput> XObserver::buttons() const {
    std::vector<XInput> out;
    for (const auto& e : m_events)
        if (e.type == ButtonPress || e.type == ButtonRelease)
            out.push_back(e);
    return out;
}

std::string XObserver::typed() const {
    std::string out;
    for (const auto& e : m_events)
        out += e.text;
    return out;
}

std::vector<KeySym> keyboardMapping() {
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

} // namespace vantorello::testSupport
