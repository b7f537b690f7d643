#include "x11desktop.h"

#include "platform/posix/openaddress.h"
#include "platform/presscapture.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "borrowedkeys.h"
#include "keymap.h"

namespace vantorello {

namespace {

// Set by the error handler that guards calls the server may refuse.
bool refused = false;
int recordrefusal(Display*, XErrorEvent*) {
    refused = true;
    return 0;
}

// Runs the calls, waits for the server's answer and tells whether it refused any of them,
// instead of letting Xlib's default handler end the process.
template <typename F> bool refusedby(Display* dpy, F calls) {
    XSync(dpy, False);
    refused = false;
    auto previous = XSetErrorHandler(recordrefusal);
    calls();
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return refused;
}

MouseButton buttonfromx(unsigned int button, bool& known) {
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
constexpr unsigned int lockcombinations[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// How long a keycode lent to a character stays bound after its last use: as long as a
// receiver may take to read its events (a busy program, one stopped in a debugger) and
// still find the character on the key.
constexpr std::chrono::seconds lendinggrace{5};

bool capslocked(Display* dpy) {
    XkbStateRec state;
    return XkbGetState(dpy, XkbUseCoreKbd, &state) == Success &&
           (state.locked_mods & LockMask) != 0;
}

} // namespace

struct X11Desktop::Impl {
    Display* dpy = nullptr;
    Window root = 0;
    Keymap keymap;
    bool keymapstale = true;
    int xkbevent = -1;

    // Armed by capturenextpress, through an active grab of the pointer.
    PressCapture capture;

    // Spare keycodes lent to characters without a key.
    BorrowedKeys borrowed{lendinggrace};
    // Caps Lock was on when the text began and is off until it ends.
    bool capsreleased = false;

    KeyCode hotkeycode = 0;
    bool hotkeydown = false;
    bool detectablerepeat = false;

    Keymap& map() {
        if (keymapstale) {
            keymap.load(dpy);
            keymapstale = false;
            // A lent keycode that now carries something else was taken by a new layout.
            std::vector<KeyCode> stillours;
            for (const auto& row : borrowed.rows())
                if (keymap.firstkeysym(row.keycode) == row.plain)
                    stillours.push_back(row.keycode);
            borrowed.setspare(keymap.emptykeycodes(), stillours);
            borrowed.useshiftplaces(keymap.shiftkey() != 0 && keymap.levels() >= 2);
        }
        return keymap;
    }

    void ungrab() {
        XUngrabPointer(dpy, CurrentTime);
        XFlush(dpy);
    }

    // Unbinds what comes back, unless a new layout has put a key of its own there.
    void giveback(const std::vector<BorrowedKeys::Row>& rows) {
        if (rows.empty())
            return;
        keymapstale = true; // as the server holds it now, our own bindings included
        map();
        for (const auto& row : rows)
            if (keymap.firstkeysym(row.keycode) == row.plain)
                keymap.unbind(dpy, row.keycode);
        XSync(dpy, False);
    }

    void restorecapslock() {
        if (!capsreleased)
            return;
        capsreleased = false;
        XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, LockMask);
        XSync(dpy, False);
    }

    void key(KeyCode kc, bool press) {
        XTestFakeKeyEvent(dpy, kc, press ? True : False, CurrentTime);
        XFlush(dpy);
    }

    void strike(KeyCode kc, bool withshift) {
        const KeyCode shift = withshift ? map().shiftkey() : 0;
        if (shift)
            key(shift, true);
        key(kc, true);
        // The press has typed the character; Shift need not wait for the key's release.
        if (shift)
            key(shift, false);
        key(kc, false);
    }
};

X11Desktop::X11Desktop(const char* display) : impl_(std::make_unique<Impl>()) {
    impl_->dpy = XOpenDisplay(display);
    if (!impl_->dpy) {
        const char* name = display ? display : std::getenv("DISPLAY");
        error_ = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
        return;
    }
    int event, errorbase, major, minor;
    if (!XTestQueryExtension(impl_->dpy, &event, &errorbase, &major, &minor)) {
        error_ = "the X server has no XTest extension";
        XCloseDisplay(impl_->dpy);
        impl_->dpy = nullptr;
        return;
    }
    int opcode, xkberror, xkbmajor = XkbMajorVersion, xkbminor = XkbMinorVersion;
    if (XkbQueryExtension(impl_->dpy, &opcode, &impl_->xkbevent, &xkberror, &xkbmajor, &xkbminor) ==
        False) {
        impl_->xkbevent = -1;
    } else {
        // Without them a new layout would go unnoticed: the core MappingNotify only comes
        // once Xlib has loaded keysym tables of its own, which our typing never asks for.
        constexpr unsigned int changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(impl_->dpy, XkbUseCoreKbd, changes, changes);
        XFlush(impl_->dpy);
    }
    impl_->root = DefaultRootWindow(impl_->dpy);
}

X11Desktop::~X11Desktop() {
    if (!impl_->dpy)
        return;
    impl_->restorecapslock();
    impl_->giveback(impl_->borrowed.takeall());
    releasehotkey();
    if (impl_->capture.active())
        impl_->ungrab();
    XCloseDisplay(impl_->dpy);
}

bool X11Desktop::ok() const {
    return impl_->dpy != nullptr;
}

bool X11Desktop::pointerposition(Point& where) {
    if (!ok())
        return false;
    Window rootreturn, child;
    int rx, ry, wx, wy;
    unsigned int mask;
    if (!XQueryPointer(impl_->dpy, impl_->root, &rootreturn, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    where = {rx, ry};
    return true;
}

bool X11Desktop::movepointer(Point where) {
    if (!ok())
        return false;
    // The protocol carries 16-bit positions: anything beyond the root window would wrap.
    Window root;
    int rx, ry;
    unsigned int width = 1, height = 1, border, depth;
    XGetGeometry(impl_->dpy, impl_->root, &root, &rx, &ry, &width, &height, &border, &depth);
    const int x = std::clamp(where.x, 0, static_cast<int>(std::max(width, 1u)) - 1);
    const int y = std::clamp(where.y, 0, static_cast<int>(std::max(height, 1u)) - 1);
    XTestFakeMotionEvent(impl_->dpy, DefaultScreen(impl_->dpy), x, y, CurrentTime);
    XFlush(impl_->dpy);
    return true;
}

void X11Desktop::click(MouseButton button) {
    if (!ok())
        return;
    const unsigned int xbutton = button == MouseButton::Left    ? Button1
                                 : button == MouseButton::Right ? Button3
                                                                : Button2;
    XTestFakeButtonEvent(impl_->dpy, xbutton, True, CurrentTime);
    XTestFakeButtonEvent(impl_->dpy, xbutton, False, CurrentTime);
    XFlush(impl_->dpy);
}

void X11Desktop::begintext() {
    if (!ok())
        return;
    Impl& d = *impl_;
    d.map(); // the lookups below use the mapping as it is now
    // Caps Lock would turn the text's letters round: off for the text, on again after it.
    if (!d.capsreleased && capslocked(d.dpy)) {
        XkbLockModifiers(d.dpy, XkbUseCoreKbd, LockMask, 0);
        XSync(d.dpy, False);
        d.capsreleased = true;
    }
}

bool X11Desktop::readyfor(char32_t character) {
    if (!ok())
        return true;
    Impl& d = *impl_;
    const KeySym sym = Keymap::keysymforcharacter(character);
    if (sym == NoSymbol || d.map().keyfor(sym) || d.borrowed.sparecount() == 0)
        return true;
    return d.borrowed.canlend(sym, BorrowedKeys::Clock::now());
}

void X11Desktop::typecharacter(char32_t character) {
    if (!ok())
        return;
    Impl& d = *impl_;
    const KeySym sym = Keymap::keysymforcharacter(character);
    if (sym == NoSymbol)
        return;
    if (const auto k = d.map().keyfor(sym)) {
        d.strike(k->keycode, k->shift);
        return;
    }
    // No key of its own: a spare keycode lent to it. None is free while every one is still
    // being read by someone (readyfor tells when); the character is then left out.
    const auto lease = d.borrowed.lend(sym, BorrowedKeys::Clock::now());
    if (!lease)
        return;
    if (lease->bind) {
        const auto row = d.borrowed.row(lease->keycode);
        d.keymap.bind(d.dpy, lease->keycode, row.plain, row.shifted);
        XSync(d.dpy, False);
    }
    d.strike(lease->keycode, lease->shift);
}

void X11Desktop::endtext() {
    // The lent keycodes stay bound until their grace period is over (pumpevents).
    if (ok())
        impl_->restorecapslock();
}

void X11Desktop::setlendinggrace(std::chrono::milliseconds grace) {
    impl_->borrowed.setgrace(grace);
}

void X11Desktop::pause(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool X11Desktop::capturenextpress(WindowHandle) {
    if (!ok())
        return false;
    if (impl_->capture.active())
        return impl_->capture.armed();
    const int status =
        XGrabPointer(impl_->dpy, impl_->root, False, ButtonPressMask | ButtonReleaseMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XFlush(impl_->dpy);
    if (status != GrabSuccess)
        return false;
    impl_->capture.arm();
    return true;
}

void X11Desktop::endcapture() {
    if (!ok())
        return;
    // Right after the press the grab is kept until its release arrives.
    if (impl_->capture.end())
        impl_->ungrab();
}

bool X11Desktop::setstayontop(WindowHandle window, bool ontop) {
    if (!ok())
        return false;
    // Stacking belongs to the window manager: ask it for the stay-above state.
    Display* dpy = impl_->dpy;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = static_cast<Window>(window);
    ev.xclient.message_type = XInternAtom(dpy, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = ontop ? 1 : 0; // add : remove
    ev.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False));
    ev.xclient.data.l[2] = 0;
    ev.xclient.data.l[3] = 1; // from an application
    XSendEvent(dpy, impl_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
    return true;
}

bool X11Desktop::openaddress(const std::string& address) {
    return openwithxdgopen(address);
}

bool X11Desktop::claimhotkey(WindowHandle) {
    if (!ok())
        return false;
    Impl& d = *impl_;
    if (d.hotkeycode)
        return true;
    const KeyCode kc = XKeysymToKeycode(d.dpy, XK_F6);
    if (kc == 0)
        return false;
    const bool taken = refusedby(d.dpy, [&] {
        for (unsigned int mods : lockcombinations)
            XGrabKey(d.dpy, kc, mods, d.root, False, GrabModeAsync, GrabModeAsync);
    });
    if (taken) {
        refusedby(d.dpy, [&] {
            for (unsigned int mods : lockcombinations)
                XUngrabKey(d.dpy, kc, mods, d.root);
        });
        return false;
    }
    // Held down, the key repeats as presses alone, which are easy to tell from a new press.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(d.dpy, True, &supported);
    d.detectablerepeat = supported == True;
    d.hotkeycode = kc;
    d.hotkeydown = false;
    return true;
}

void X11Desktop::releasehotkey() {
    if (!ok() || impl_->hotkeycode == 0)
        return;
    Impl& d = *impl_;
    refusedby(d.dpy, [&] {
        for (unsigned int mods : lockcombinations)
            XUngrabKey(d.dpy, d.hotkeycode, mods, d.root);
    });
    d.hotkeycode = 0;
}

int X11Desktop::eventsource() {
    return ok() ? ConnectionNumber(impl_->dpy) : -1;
}

void X11Desktop::pumpevents() {
    if (!ok())
        return;
    Impl& d = *impl_;
    d.giveback(d.borrowed.expired(BorrowedKeys::Clock::now()));
    while (XPending(d.dpy) > 0) {
        XEvent ev;
        XNextEvent(d.dpy, &ev);
        switch (ev.type) {
        case MappingNotify:
            XRefreshKeyboardMapping(&ev.xmapping);
            d.keymapstale = true;
            break;
        case ButtonPress:
            if (d.capture.armed()) {
                bool known;
                const MouseButton b = buttonfromx(ev.xbutton.button, known);
                if (!known)
                    break;
                d.capture.pressed(ev.xbutton.button);
                if (listener_)
                    listener_->capturedpress(b);
            }
            break;
        case ButtonRelease:
            // Unless the listener ended the capture, it stays armed for the next press.
            if (d.capture.released(ev.xbutton.button))
                d.ungrab();
            break;
        case KeyPress:
            if (d.hotkeycode && ev.xkey.keycode == d.hotkeycode) {
                const bool repeat = d.hotkeydown;
                d.hotkeydown = true;
                if (!repeat && listener_)
                    listener_->hotkeypressed();
            }
            break;
        case KeyRelease:
            if (d.hotkeycode && ev.xkey.keycode == d.hotkeycode) {
                // Without detectable repeat a held key sends release and press at one time.
                XEvent next;
                if (!d.detectablerepeat && XPending(d.dpy) > 0) {
                    XPeekEvent(d.dpy, &next);
                    if (next.type == KeyPress && next.xkey.keycode == ev.xkey.keycode &&
                        next.xkey.time == ev.xkey.time) {
                        XNextEvent(d.dpy, &next);
                        break;
                    }
                }
                d.hotkeydown = false;
            }
            break;
        default:
            if (d.xkbevent >= 0 && ev.type == d.xkbevent)
                d.keymapstale = true;
            break;
        }
    }
}

} // namespace vantorello
