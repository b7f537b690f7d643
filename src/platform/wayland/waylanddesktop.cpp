/*
 * Puts virtual input, press capture and sway's IPC behind the one Desktop interface. Pointer, keys
 * and capture are passed on to m_input, while the hot key and stay-on-top go to m_control, which
 * connect() opens only when a sway socket is named. Both connections sit in a single epoll set, so
 * a caller waits on eventSource() and then calls pumpEvents(), which reads them and calls the
 * listener. connect() comes first; claimHotkey() adds the second descriptor later.
 */
#include "waylanddesktop.h"

#include "platform/posix/openaddress.h"
#include "seatkeymap.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace vantorello {

namespace {

std::uint32_t buttonCode(MouseButton button) {
    switch (button) {
    case MouseButton::Right:
        return wayland::rightButton;
    case MouseButton::Middle:
        return wayland::middleButton;
    case MouseButton::Left:
    default:
        return wayland::leftButton;
    }
}

// The input reports only left, right and middle presses, so the fallback to Left means the left
// button.
MouseButton buttonOf(std::uint32_t code) {
    return code == wayland::rightButton    ? MouseButton::Right
           : code == wayland::middleButton ? MouseButton::Middle
                                           : MouseButton::Left;
}

} // namespace

WaylandDesktop::WaylandDesktop() {
    m_events = epoll_create1(EPOLL_CLOEXEC);
    // m_listener is looked up at the press, not here, so setListener() may come later or change
    // it.
    m_input.onPress = [this](std::uint32_t button) {
        if (m_listener)
            m_listener->capturedPress(buttonOf(button));
    };
}

WaylandDesktop::~WaylandDesktop() {
    releaseHotkey();
    if (m_events >= 0)
        close(m_events);
}

// Adds or removes one descriptor, level-triggered: one with unread data keeps waking the caller
// until pumpEvents() reads it or takes it out. A negative descriptor is ignored.
void WaylandDesktop::watch(int fd, bool on) {
    if (m_events < 0 || fd < 0)
        return;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    epoll_ctl(m_events, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, fd, on ? &e : nullptr);
}

bool WaylandDesktop::connect(const char* display) {
    if (!m_input.connect(display))
        return false;
    m_waylandFd = m_input.eventSource();
    watch(m_waylandFd, true);
    // Only sway answers here; other compositors still get pointer, keys and capture.
    if (const std::string socket = wayland::SwayIpc::sessionSocket(); !socket.empty())
        m_control.open(socket);
    // Success depends on the input alone; hasCompositorControl() tells whether sway answered too.
    return true;
}

bool WaylandDesktop::pointerPosition(Point& where) {
    if (!m_input.pointerKnown())
        return false;
    // The result of this call says whether the position is live, not whether there is one;
    // pointerKnown() has settled that.
    m_input.pointerPosition(where.x, where.y);
    return true;
}

bool WaylandDesktop::pointerIsLive() {
    std::int32_t x, y;
    return m_input.pointerPosition(x, y);
}

bool WaylandDesktop::movePointer(Point where) {
    return m_input.movePointer(where.x, where.y);
}

void WaylandDesktop::click(MouseButton button) {
    m_input.click(buttonCode(button));
}

void WaylandDesktop::typeCharacter(char32_t ch) {
    // A refused character is kept for the notice only when it has a keysym; one without is dropped
    // silently.
    if (m_input.typeCharacter(ch) || wayland::keysymForCharacter(ch) == 0)
        return;
    // Each character is named once: two refused "ß" in one text leave a single "ß".
    if (m_leftOut.find(ch) == std::u32string::npos)
        m_leftOut += ch;
    // Outside beginText() and endText() no later call would report it, so the notice goes out now.
    if (!m_inText)
        endText();
}

void WaylandDesktop::beginText() {
    m_inText = true;
    m_leftOut.clear();
}

void WaylandDesktop::endText() {
    m_inText = false;
    if (!m_leftOut.empty() && m_listener)
        m_listener->desktopNotice(wayland::notTypedText(m_leftOut));
    m_leftOut.clear();
}

void WaylandDesktop::pause(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool WaylandDesktop::captureNextPress(WindowHandle) {
    return m_input.startCapture();
}

void WaylandDesktop::endCapture() {
    m_input.endCapture();
}

bool WaylandDesktop::setStayOnTop(WindowHandle, bool onTop) {
    // The window handle goes unused; the request carries this process's id instead.
    return m_control.setStayOnTop(onTop, getpid());
}

bool WaylandDesktop::openAddress(const std::string& address) {
    return openWithXdgOpen(address);
}

namespace {

// The key in the words of a sway binding: "Mod4+Shift+F6".
std::string swayKeyName(const KeyCombination& key) {
    // The modifiers come in a fixed order, so a combination has one spelling: Alt, Control and F6
    // give "Ctrl+Mod1+F6".
    std::string name;
    if (key.has(KeyCombination::Super))
        name += "Mod4+";
    if (key.has(KeyCombination::Control))
        name += "Ctrl+";
    if (key.has(KeyCombination::Alt))
        name += "Mod1+";
    if (key.has(KeyCombination::Shift))
        name += "Shift+";
    return name + key.keyName();
}

} // namespace

// A failed claim leaves m_hotkey and the watched descriptor as they were.
bool WaylandDesktop::claimHotkey(WindowHandle, const KeyCombination& key) {
    // The key already held is true at once; one that a reload gave to the user stays false.
    if (!m_control.bindHotkey(swayKeyName(key)))
        return false;
    m_hotkey = key;
    // One connection carries the events of whichever key is held.
    if (m_hotkeyFd != m_control.eventSource()) {
        if (m_hotkeyFd >= 0)
            watch(m_hotkeyFd, false);
        m_hotkeyFd = m_control.eventSource();
        watch(m_hotkeyFd, true);
    }
    return true;
}

void WaylandDesktop::releaseHotkey() {
    if (m_hotkeyFd < 0)
        return;
    // Leaves the set before unbindHotkey(), while the number still names the connection that was
    // added.
    watch(m_hotkeyFd, false);
    m_hotkeyFd = -1;
    m_control.unbindHotkey();
}

void WaylandDesktop::pumpEvents() {
    m_input.dispatch();
    if (m_waylandFd >= 0 && !m_input.connected()) {
        // The compositor is gone: its hung-up connection would wake the caller forever.
        watch(m_waylandFd, false);
        m_waylandFd = -1;
    }
    if (m_hotkeyFd < 0)
        return;
    const wayland::SwayControl::HotkeyNews news = m_control.takeHotkeyNews();
    // A reload of sway's configuration that gave the key to the user, or gave it back.
    if (m_listener && news.lost)
        m_listener->desktopNotice(m_hotkey.displayName() + " belongs to another program");
    if (m_listener && news.regained)
        m_listener->desktopNotice(m_hotkey.displayName() + " starts and stops this window's run");
    const int presses = news.presses;
    if (m_control.eventSource() < 0) {
        // sway went away: the descriptor is closed and must leave the set.
        watch(m_hotkeyFd, false);
        m_hotkeyFd = -1;
    }
    // Presses come last, when m_hotkeyFd is up to date, so a listener may claim or release the key
    // from hotkeyPressed().
    for (int i = 0; i < presses; ++i)
        if (m_listener)
            m_listener->hotkeyPressed();
}

} // namespace vantorello
