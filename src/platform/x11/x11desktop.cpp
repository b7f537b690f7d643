#include "x11desktop.h"

#include "platform/posix/openaddress.h"
#include "platform/posix/processstate.h"
#include "platform/presscapture.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "borrowedkeys.h"
#include "keymap.h"

namespace vantorello {

namespace {

// Set by the error handler that guards calls the server may refuse.
bool refused = false;
int recordRefusal(Display*, XErrorEvent*) {
    refused = true;
    return 0;
}

// Runs the calls, waits for the server's answer and tells whether it refused any of them,
// instead of letting Xlib's default handler end the process.
template <typename F> bool refusedBy(Display* dpy, F calls) {
    XSync(dpy, False);
    refused = false;
    auto previous = XSetErrorHandler(recordRefusal);
    calls();
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return refused;
}

MouseButton buttonFromX(unsigned int button, bool& known) {
    known = true;
    switch (button) {
    case Button1:
        return MouseButton::Left;
    case Button2:
        return MouseButton::Middle;
    case Button3:
        return MouseButton::Right;
    default:
        known = false; // the wheel and the side buttons are no presses for a capture
        return MouseButton::Left;
    }
}

// Lock and Num Lock must not stop the hot key.
constexpr unsigned int lockCombinations[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// The modifier bit that a modifier key sets on this server (Alt in Mod1 on most), or the
// usual one when no key of that name is mapped to a modifier.
unsigned int modifierBit(Display* dpy, KeySym left, KeySym right, unsigned int usual) {
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (!map)
        return usual;
    const KeyCode codes[] = {XKeysymToKeycode(dpy, left), XKeysymToKeycode(dpy, right)};
    unsigned int bit = 0;
    for (int m = Mod1MapIndex; m <= Mod5MapIndex && bit == 0; ++m)
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode held = map->modifiermap[m * map->max_keypermod + k];
            if (held != 0 && (held == codes[0] || held == codes[1]))
                bit = 1u << m;
        }
    XFreeModifiermap(map);
    return bit ? bit : usual;
}

unsigned int modifierMask(Display* dpy, const KeyCombination& key) {
    unsigned int mask = 0;
    if (key.has(KeyCombination::Shift))
        mask |= ShiftMask;
    if (key.has(KeyCombination::Control))
        mask |= ControlMask;
    if (key.has(KeyCombination::Alt))
        mask |= modifierBit(dpy, XK_Alt_L, XK_Alt_R, Mod1Mask);
    if (key.has(KeyCombination::Super))
        mask |= modifierBit(dpy, XK_Super_L, XK_Super_R, Mod4Mask);
    return mask;
}

// How long a keycode lent to a character stays bound after its last use: as long as a
// receiver may take to read its events (a busy program, one stopped in a debugger) and
// still find the character on the key.
constexpr std::chrono::seconds lendingGrace{5};

bool capsLocked(Display* dpy) {
    XkbStateRec state;
    return XkbGetState(dpy, XkbUseCoreKbd, &state) == Success &&
           (state.locked_mods & LockMask) != 0;
}

std::string notReadInTimeText(std::size_t characters) {
    return std::to_string(characters) +
           (characters == 1 ? " character may not have arrived"
                            : " characters may not have arrived") +
           " (the receiving window did not read them in time)";
}

// The process of a window's client, where the window says (_NET_WM_PID) and its client runs
// on this machine (WM_CLIENT_MACHINE); 0 otherwise.
pid_t windowProcess(Display* dpy, Window w) {
    const auto property = [&](const char* name, Atom type, int format, auto&& use) {
        Atom actualType;
        int actualFormat;
        unsigned long items, after;
        unsigned char* data = nullptr;
        const bool found =
            XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 64, False, type,
                               &actualType, &actualFormat, &items, &after, &data) == Success &&
            data && actualType == type && actualFormat == format && items > 0;
        if (found)
            use(data, items);
        if (data)
            XFree(data);
    };
    pid_t pid = 0;
    property("_NET_WM_PID", XA_CARDINAL, 32, [&](unsigned char* data, unsigned long) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    });
    if (pid <= 0)
        return 0;
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return 0;
    bool here = false;
    property("WM_CLIENT_MACHINE", XA_STRING, 8, [&](unsigned char* data, unsigned long items) {
        here = std::string(reinterpret_cast<char*>(data), items) == host;
    });
    return here ? pid : 0;
}

// The keyboard group (layout) in effect, which the receiver reads each key in.
int keyboardGroup(Display* dpy) {
    XkbStateRec state;
    return XkbGetState(dpy, XkbUseCoreKbd, &state) == Success ? state.group : 0;
}

} // namespace

struct X11Desktop::Impl {
    Display* dpy = nullptr;
    Window root = 0;
    Keymap keymap;
    bool keymapStale = true;
    int xkbEvent = -1;

    // Armed by captureNextPress, through an active grab of the pointer.
    PressCapture capture;

    // Spare keycodes lent to characters without a key.
    BorrowedKeys borrowed{lendingGrace};
    // Caps Lock was on when the text began and is off until it ends.
    bool capsReleased = false;

    // Characters typed through lent keycodes, by keycode, keysym and the receiving window's
    // process, while the keycode carries that keysym. A receiver that is stopped when the
    // keycode moves on has not read them and will find something else on the key then.
    struct InFlight {
        KeyCode keycode;
        KeySym sym;
        pid_t receiver;
        std::size_t characters;
    };
    std::vector<InFlight> inFlight;
    std::size_t notReadInTime = 0; // not yet reported
    std::chrono::steady_clock::time_point notReadSince;
    Window focusSeen = None;
    pid_t focusProcess = 0;

    KeyCode hotkeyCode = 0;
    unsigned int hotkeyModifiers = 0;
    KeyCombination hotkey;
    // The keycode of the start/stop key last asked for, held by us or not.
    KeyCode startStopCode = 0;
    bool hotkeyDown = false;
    bool detectableRepeat = false;

    // A layout switched since the events were last read is noticed before the next lookup,
    // not only at the next reading: the events that tell are taken from the connection now,
    // the others stay queued in their order.
    void followLayoutChanges() {
        XEventsQueued(dpy, QueuedAfterReading);
        XEvent ev;
        while (XCheckIfEvent(dpy, &ev, isLayoutChange, reinterpret_cast<XPointer>(&xkbEvent))) {
            if (ev.type == MappingNotify)
                XRefreshKeyboardMapping(&ev.xmapping);
            keymapStale = true;
        }
    }

    static Bool isLayoutChange(Display*, XEvent* ev, XPointer xkb) {
        const int xkbType = *reinterpret_cast<const int*>(xkb);
        return ev->type == MappingNotify || (xkbType >= 0 && ev->type == xkbType) ? True : False;
    }

    Keymap& map() {
        if (keymapStale) {
            keymap.load(dpy);
            keymapStale = false;
            // A lent keycode that now carries something else was taken by a new layout.
            std::vector<KeyCode> stillOurs;
            for (const auto& row : borrowed.rows())
                if (keymap.firstKeysym(row.keycode) == row.plain)
                    stillOurs.push_back(row.keycode);
            borrowed.setSpare(keymap.emptyKeycodes(), stillOurs);
            borrowed.useShiftPlaces(keymap.shiftKey() != 0 && keymap.levels() >= 2);
            settleInFlight();
        }
        return keymap;
    }

    // The process of the window the keys go to: the focus window, or with the focus
    // following the pointer, the window under it; 0 when not known.
    pid_t receiverProcess() {
        Window focus;
        int revert;
        XGetInputFocus(dpy, &focus, &revert);
        if (focus == PointerRoot) {
            Window rootReturn, child = None;
            int rx, ry, wx, wy;
            unsigned int mask;
            focus = root;
            while (XQueryPointer(dpy, focus, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask) &&
                   child != None)
                focus = child;
        }
        if (focus == None)
            return 0;
        if (focus == focusSeen)
            return focusProcess;
        focusSeen = focus;
        focusProcess = 0;
        // The property is on the client's top-level window, above the one that has the focus.
        for (Window w = focus; w != None && w != root && focusProcess == 0;) {
            focusProcess = windowProcess(dpy, w);
            Window rootReturn, parent = None, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(dpy, w, &rootReturn, &parent, &children, &count))
                break;
            if (children)
                XFree(children);
            w = parent;
        }
        return focusProcess;
    }

    void noteLentCharacter(KeyCode keycode, KeySym sym) {
        const pid_t receiver = receiverProcess();
        if (receiver == 0)
            return;
        for (InFlight& f : inFlight)
            if (f.keycode == keycode && f.sym == sym && f.receiver == receiver) {
                ++f.characters;
                return;
            }
        inFlight.push_back({keycode, sym, receiver, 1});
    }

    // After the lent keycodes changed: characters whose keycode no longer carries them are
    // lost if their receiver is stopped, and so has not read them yet.
    void settleInFlight() {
        const auto rows = borrowed.rows();
        std::erase_if(inFlight, [&](const InFlight& f) {
            const bool carried = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                return row.keycode == f.keycode && (row.plain == f.sym || row.shifted == f.sym);
            });
            if (carried)
                return false;
            if (processStopped(f.receiver)) {
                if (notReadInTime == 0)
                    notReadSince = std::chrono::steady_clock::now();
                notReadInTime += f.characters;
            }
            return true;
        });
    }

    // The characters of one stop are said in one report: once the keycodes that stopped
    // receivers still have to read are all settled, or after a grace's time at the latest.
    bool notReadDue() const {
        if (notReadInTime == 0)
            return false;
        return std::chrono::steady_clock::now() - notReadSince >= lendingGrace ||
               std::none_of(inFlight.begin(), inFlight.end(),
                            [](const InFlight& f) { return processStopped(f.receiver); });
    }

    // While the start/stop key is held down, the grab on it (ours or another copy's) takes
    // every key event: a character typed then would be lost.
    bool startStopKeyDown() {
        const KeyCode kc = startStopCode ? startStopCode : XKeysymToKeycode(dpy, XK_F6);
        if (kc == 0)
            return false;
        char keys[32];
        XQueryKeymap(dpy, keys);
        return (static_cast<unsigned char>(keys[kc / 8]) & (1u << (kc % 8))) != 0;
    }

    void ungrab() {
        XUngrabPointer(dpy, CurrentTime);
        XFlush(dpy);
    }

    // Unbinds what comes back, unless a new layout has put a key of its own there.
    void giveBack(const std::vector<BorrowedKeys::Row>& rows) {
        if (rows.empty())
            return;
        keymapStale = true; // as the server holds it now, our own bindings included
        map();
        for (const auto& row : rows)
            if (keymap.firstKeysym(row.keycode) == row.plain)
                keymap.unbind(dpy, row.keycode);
        XSync(dpy, False);
        settleInFlight();
    }

    void restoreCapsLock() {
        if (!capsReleased)
            return;
        capsReleased = false;
        XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, LockMask);
        XSync(dpy, False);
    }

    void key(KeyCode kc, bool press) {
        XTestFakeKeyEvent(dpy, kc, press ? True : False, CurrentTime);
        XFlush(dpy);
    }

    void strike(KeyCode kc, bool withShift) {
        const KeyCode shift = withShift ? map().shiftKey() : 0;
        if (shift)
            key(shift, true);
        key(kc, true);
        // The press has typed the character; Shift need not wait for the key's release.
        if (shift)
            key(shift, false);
        key(kc, false);
    }
};

X11Desktop::X11Desktop(const char* display) : m_impl(std::make_unique<Impl>()) {
    m_impl->dpy = XOpenDisplay(display);
    if (!m_impl->dpy) {
        const char* name = display ? display : std::getenv("DISPLAY");
        m_error = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
        return;
    }
    int event, errorBase, major, minor;
    if (!XTestQueryExtension(m_impl->dpy, &event, &errorBase, &major, &minor)) {
        m_error = "the X server has no XTest extension";
        XCloseDisplay(m_impl->dpy);
        m_impl->dpy = nullptr;
        return;
    }
    int opcode, xkbError, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (XkbQueryExtension(m_impl->dpy, &opcode, &m_impl->xkbEvent, &xkbError, &xkbMajor,
                          &xkbMinor) == False) {
        m_impl->xkbEvent = -1;
    } else {
        // Without them a new layout would go unnoticed: the core MappingNotify only comes
        // once Xlib has loaded keysym tables of its own, which our typing never asks for.
        constexpr unsigned int changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(m_impl->dpy, XkbUseCoreKbd, changes, changes);
        XFlush(m_impl->dpy);
    }
    m_impl->root = DefaultRootWindow(m_impl->dpy);
}

X11Desktop::~X11Desktop() {
    if (!m_impl->dpy)
        return;
    m_impl->restoreCapsLock();
    m_impl->giveBack(m_impl->borrowed.takeAll());
    releaseHotkey();
    if (m_impl->capture.active())
        m_impl->ungrab();
    XCloseDisplay(m_impl->dpy);
}

bool X11Desktop::ok() const {
    return m_impl->dpy != nullptr;
}

bool X11Desktop::pointerPosition(Point& where) {
    if (!ok())
        return false;
    Window rootReturn, child;
    int rx, ry, wx, wy;
    unsigned int mask;
    if (!XQueryPointer(m_impl->dpy, m_impl->root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    where = {rx, ry};
    return true;
}

bool X11Desktop::movePointer(Point where) {
    if (!ok())
        return false;
    // The protocol carries 16-bit positions: anything beyond the root window would wrap.
    Window root;
    int rx, ry;
    unsigned int width = 1, height = 1, border, depth;
    XGetGeometry(m_impl->dpy, m_impl->root, &root, &rx, &ry, &width, &height, &border, &depth);
    const int x = std::clamp(where.x, 0, static_cast<int>(std::max(width, 1u)) - 1);
    const int y = std::clamp(where.y, 0, static_cast<int>(std::max(height, 1u)) - 1);
    XTestFakeMotionEvent(m_impl->dpy, DefaultScreen(m_impl->dpy), x, y, CurrentTime);
    XFlush(m_impl->dpy);
    return true;
}

void X11Desktop::click(MouseButton button) {
    if (!ok())
        return;
    const unsigned int xbutton = button == MouseButton::Left    ? Button1
                                 : button == MouseButton::Right ? Button3
                                                                : Button2;
    XTestFakeButtonEvent(m_impl->dpy, xbutton, True, CurrentTime);
    XTestFakeButtonEvent(m_impl->dpy, xbutton, False, CurrentTime);
    XFlush(m_impl->dpy);
}

void X11Desktop::beginText() {
    if (!ok())
        return;
    Impl& d = *m_impl;
    d.map();            // the lookups below use the mapping as it is now
    d.focusSeen = None; // the receiver is looked for afresh
    // Caps Lock would turn the text's letters round: off for the text, on again after it.
    if (!d.capsReleased && capsLocked(d.dpy)) {
        XkbLockModifiers(d.dpy, XkbUseCoreKbd, LockMask, 0);
        XSync(d.dpy, False);
        d.capsReleased = true;
    }
}

bool X11Desktop::readyFor(char32_t character) {
    if (!ok())
        return true;
    Impl& d = *m_impl;
    d.followLayoutChanges();
    if (d.startStopKeyDown())
        return false;
    const KeySym sym = Keymap::keysymForCharacter(character);
    if (sym == NoSymbol || d.map().keyFor(sym, keyboardGroup(d.dpy)) ||
        d.borrowed.spareCount() == 0)
        return true;
    return d.borrowed.canLend(sym, BorrowedKeys::Clock::now());
}

void X11Desktop::typeCharacter(char32_t character) {
    if (!ok())
        return;
    Impl& d = *m_impl;
    d.followLayoutChanges();
    const KeySym sym = Keymap::keysymForCharacter(character);
    if (sym == NoSymbol)
        return;
    // A keycode lent to it shows in the keymap too, but is typed as lent: each use starts its
    // grace again.
    const auto k = d.map().keyFor(sym, keyboardGroup(d.dpy));
    if (k && !d.borrowed.lentOut(k->keycode)) {
        d.strike(k->keycode, k->shift);
        return;
    }
    // No key of its own: a spare keycode lent to it. None is free while every one is still
    // being read by someone (readyFor tells when); the character is then left out.
    const auto lease = d.borrowed.lend(sym, BorrowedKeys::Clock::now());
    if (!lease)
        return;
    if (lease->bind) {
        const auto row = d.borrowed.row(lease->keycode);
        d.keymap.bind(d.dpy, lease->keycode, row.plain, row.shifted);
        XSync(d.dpy, False);
        d.settleInFlight(); // what the keycode carried before is gone from it
    }
    d.strike(lease->keycode, lease->shift);
    d.noteLentCharacter(lease->keycode, sym);
}

void X11Desktop::endText() {
    // The lent keycodes stay bound until their grace period is over (pumpEvents).
    if (ok())
        m_impl->restoreCapsLock();
}

void X11Desktop::setLendingGrace(std::chrono::milliseconds grace) {
    m_impl->borrowed.setGrace(grace);
}

void X11Desktop::pause(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool X11Desktop::captureNextPress(WindowHandle) {
    if (!ok())
        return false;
    if (m_impl->capture.active())
        return m_impl->capture.armed();
    const int status =
        XGrabPointer(m_impl->dpy, m_impl->root, False, ButtonPressMask | ButtonReleaseMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XFlush(m_impl->dpy);
    if (status != GrabSuccess)
        return false;
    m_impl->capture.arm();
    return true;
}

void X11Desktop::endCapture() {
    if (!ok())
        return;
    // Right after the press the grab is kept until its release arrives.
    if (m_impl->capture.end())
        m_impl->ungrab();
}

bool X11Desktop::setStayOnTop(WindowHandle window, bool onTop) {
    if (!ok())
        return false;
    // Stacking belongs to the window manager: ask it for the stay-above state.
    Display* dpy = m_impl->dpy;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = static_cast<Window>(window);
    ev.xclient.message_type = XInternAtom(dpy, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = onTop ? 1 : 0; // add : remove
    ev.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False));
    ev.xclient.data.l[2] = 0;
    ev.xclient.data.l[3] = 1; // from an application
    XSendEvent(dpy, m_impl->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
    return true;
}

bool X11Desktop::openAddress(const std::string& address) {
    return openWithXdgOpen(address);
}

bool X11Desktop::claimHotkey(WindowHandle, const KeyCombination& key) {
    if (!ok())
        return false;
    Impl& d = *m_impl;
    if (d.hotkeyCode && d.hotkey == key)
        return true;
    const KeySym sym = XStringToKeysym(key.keyName().c_str());
    const KeyCode kc = sym == NoSymbol ? 0 : XKeysymToKeycode(d.dpy, sym);
    if (kc == 0)
        return false;
    d.startStopCode = kc;
    const unsigned int mods = modifierMask(d.dpy, key);
    auto ungrab = [&](KeyCode code, unsigned int with) {
        refusedBy(d.dpy, [&] {
            for (unsigned int locks : lockCombinations)
                XUngrabKey(d.dpy, code, with | locks, d.root);
        });
    };
    const bool taken = refusedBy(d.dpy, [&] {
        for (unsigned int locks : lockCombinations)
            XGrabKey(d.dpy, kc, mods | locks, d.root, False, GrabModeAsync, GrabModeAsync);
    });
    if (taken) {
        // The grabs that did succeed are given back; the key held before stays.
        ungrab(kc, mods);
        if (d.hotkeyCode)
            d.startStopCode = d.hotkeyCode;
        return false;
    }
    if (d.hotkeyCode && (d.hotkeyCode != kc || d.hotkeyModifiers != mods))
        ungrab(d.hotkeyCode, d.hotkeyModifiers);
    // Held down, the key repeats as presses alone, which are easy to tell from a new press.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(d.dpy, True, &supported);
    d.detectableRepeat = supported == True;
    d.hotkeyCode = kc;
    d.hotkeyModifiers = mods;
    d.hotkey = key;
    d.hotkeyDown = false;
    return true;
}

void X11Desktop::releaseHotkey() {
    if (!ok() || m_impl->hotkeyCode == 0)
        return;
    Impl& d = *m_impl;
    refusedBy(d.dpy, [&] {
        for (unsigned int locks : lockCombinations)
            XUngrabKey(d.dpy, d.hotkeyCode, d.hotkeyModifiers | locks, d.root);
    });
    d.hotkeyCode = 0;
    d.hotkeyModifiers = 0;
}

int X11Desktop::eventSource() {
    return ok() ? ConnectionNumber(m_impl->dpy) : -1;
}

void X11Desktop::pumpEvents() {
    if (!ok())
        return;
    Impl& d = *m_impl;
    d.giveBack(d.borrowed.expired(BorrowedKeys::Clock::now()));
    if (d.notReadDue() && m_listener)
        m_listener->desktopNotice(notReadInTimeText(std::exchange(d.notReadInTime, 0)));
    while (XPending(d.dpy) > 0) {
        XEvent ev;
        XNextEvent(d.dpy, &ev);
        switch (ev.type) {
        case MappingNotify:
            XRefreshKeyboardMapping(&ev.xmapping);
            d.keymapStale = true;
            break;
        case ButtonPress:
            if (d.capture.armed()) {
                bool known;
                const MouseButton b = buttonFromX(ev.xbutton.button, known);
                if (!known)
                    break;
                d.capture.pressed(ev.xbutton.button);
                if (m_listener)
                    m_listener->capturedPress(b);
            }
            break;
        case ButtonRelease:
            // Unless the listener ended the capture, it stays armed for the next press.
            if (d.capture.released(ev.xbutton.button))
                d.ungrab();
            break;
        case KeyPress:
            if (d.hotkeyCode && ev.xkey.keycode == d.hotkeyCode) {
                const bool repeat = d.hotkeyDown;
                d.hotkeyDown = true;
                if (!repeat && m_listener)
                    m_listener->hotkeyPressed();
            }
            break;
        case KeyRelease:
            if (d.hotkeyCode && ev.xkey.keycode == d.hotkeyCode) {
                // Without detectable repeat a held key sends release and press at one time.
                XEvent next;
                if (!d.detectableRepeat && XPending(d.dpy) > 0) {
                    XPeekEvent(d.dpy, &next);
                    if (next.type == KeyPress && next.xkey.keycode == ev.xkey.keycode &&
                        next.xkey.time == ev.xkey.time) {
                        XNextEvent(d.dpy, &next);
                        break;
                    }
                }
                d.hotkeyDown = false;
            }
            break;
        default:
            if (d.xkbEvent >= 0 && ev.type == d.xkbEvent)
                d.keymapStale = true;
            break;
        }
    }
}

} // namespace vantorello
