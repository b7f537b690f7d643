#include "waylanddesktop.h"

#include "platform/posix/openaddress.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace vantorello {

namespace {

std::uint32_t buttoncode(MouseButton button) {
    switch (button) {
    case MouseButton::Right:
        return wayland::rightbutton;
    case MouseButton::Middle:
        return wayland::middlebutton;
    case MouseButton::Left:
    default:
        return wayland::leftbutton;
    }
}

MouseButton buttonof(std::uint32_t code) {
    return code == wayland::rightbutton    ? MouseButton::Right
           : code == wayland::middlebutton ? MouseButton::Middle
                                           : MouseButton::Left;
}

} // namespace

WaylandDesktop::WaylandDesktop() {
    events_ = epoll_create1(EPOLL_CLOEXEC);
    input_.onpress = [this](std::uint32_t button) {
        if (listener_)
            listener_->capturedpress(buttonof(button));
    };
}

WaylandDesktop::~WaylandDesktop() {
    releasehotkey();
    if (events_ >= 0)
        close(events_);
}

void WaylandDesktop::watch(int fd, bool on) {
    if (events_ < 0 || fd < 0)
        return;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    epoll_ctl(events_, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, fd, on ? &e : nullptr);
}

bool WaylandDesktop::connect(const char* display) {
    if (!input_.connect(display))
        return false;
    waylandfd_ = input_.eventsource();
    watch(waylandfd_, true);
    // Only sway answers here; other compositors still get pointer, keys and capture.
    if (const std::string socket = wayland::SwayIpc::sessionsocket(); !socket.empty())
        control_.open(socket);
    return true;
}

bool WaylandDesktop::pointerposition(Point& where) {
    if (!input_.pointerknown())
        return false;
    input_.pointerposition(where.x, where.y);
    return true;
}

bool WaylandDesktop::pointerislive() {
    std::int32_t x, y;
    return input_.pointerposition(x, y);
}

bool WaylandDesktop::movepointer(Point where) {
    return input_.movepointer(where.x, where.y);
}

void WaylandDesktop::click(MouseButton button) {
    input_.click(buttoncode(button));
}

void WaylandDesktop::typecharacter(char32_t ch) {
    input_.typecharacter(ch);
}

void WaylandDesktop::pause(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool WaylandDesktop::capturenextpress(WindowHandle) {
    return input_.startcapture();
}

void WaylandDesktop::endcapture() {
    input_.endcapture();
}

bool WaylandDesktop::setstayontop(WindowHandle, bool ontop) {
    return control_.setstayontop(ontop, getpid());
}

bool WaylandDesktop::openaddress(const std::string& address) {
    return openwithxdgopen(address);
}

bool WaylandDesktop::claimhotkey(WindowHandle) {
    if (hotkeyfd_ >= 0)
        return true;
    if (!control_.bindhotkey())
        return false;
    hotkeyfd_ = control_.eventsource();
    watch(hotkeyfd_, true);
    return true;
}

void WaylandDesktop::releasehotkey() {
    if (hotkeyfd_ < 0)
        return;
    watch(hotkeyfd_, false);
    hotkeyfd_ = -1;
    control_.unbindhotkey();
}

void WaylandDesktop::pumpevents() {
    input_.dispatch();
    if (waylandfd_ >= 0 && !input_.connected()) {
        // The compositor is gone: its hung-up connection would wake the caller forever.
        watch(waylandfd_, false);
        waylandfd_ = -1;
    }
    if (hotkeyfd_ < 0)
        return;
    const int presses = control_.takehotkeypresses();
    if (control_.eventsource() < 0) {
        // sway went away: the descriptor is closed and must leave the set.
        watch(hotkeyfd_, false);
        hotkeyfd_ = -1;
    }
    for (int i = 0; i < presses; ++i)
        if (listener_)
            listener_->hotkeypressed();
}

} // namespace vantorello
