#include "x11desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "keymap.h"

extern char** environ;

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

} // namespace

struct X11Desktop::Impl {
    Display* dpy = nullptr;
    Window root = 0;
    Keymap keymap;
    bool keymapstale = true;
    int xkbevent = -1;

    // Capture: armed after SetCapture; after the press, the grab stays until its release
    // so that the window under the pointer sees neither.
    enum class Capture { off, armed, waitingrelease } capture = Capture::off;
    unsigned int pressedbutton = 0;
    bool releaserequested = false;

    // Spare keycodes bound to characters without a key while one text is typed.
    std::map<char32_t, KeyCode> borrowed;
    std::vector<KeyCode> borrowedorder;

    KeyCode hotkeycode = 0;
    bool hotkeydown = false;
    bool detectablerepeat = false;

    Keymap& map() {
        if (keymapstale) {
            keymap.load(dpy);
            keymapstale = false;
        }
        return keymap;
    }

    void ungrab() {
        XUngrabPointer(dpy, CurrentTime);
        XFlush(dpy);
        capture = Capture::off;
        releaserequested = false;
    }

    void givebackborrowed() {
        if (borrowedorder.empty())
            return;
        XSync(dpy, False);
        for (KeyCode kc : borrowedorder)
            keymap.unbind(dpy, kc);
        XSync(dpy, False);
        borrowed.clear();
        borrowedorder.clear();
    }

    void key(KeyCode kc, bool press) {
        XTestFakeKeyEvent(dpy, kc, press ? True : False, CurrentTime);
        XFlush(dpy);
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
        False)
        impl_->xkbevent = -1;
    impl_->root = DefaultRootWindow(impl_->dpy);
}

X11Desktop::~X11Desktop() {
    if (!impl_->dpy)
        return;
    impl_->givebackborrowed();
    unregisterhotkey();
    if (impl_->capture != Impl::Capture::off)
        impl_->ungrab();
    XCloseDisplay(impl_->dpy);
}

bool X11Desktop::ok() const {
    return impl_->dpy != nullptr;
}

bool X11Desktop::GetCursorPos(Point& p) {
    if (!ok())
        return false;
    Window rootreturn, child;
    int rx, ry, wx, wy;
    unsigned int mask;
    if (!XQueryPointer(impl_->dpy, impl_->root, &rootreturn, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    p = {rx, ry};
    return true;
}

bool X11Desktop::SetCursorPos(std::int32_t x, std::int32_t y) {
    if (!ok())
        return false;
    XTestFakeMotionEvent(impl_->dpy, DefaultScreen(impl_->dpy), x, y, CurrentTime);
    XFlush(impl_->dpy);
    return true;
}

void X11Desktop::mouse_event(std::uint32_t flags, std::int32_t, std::int32_t, std::int32_t,
                             std::uintptr_t) {
    if (!ok())
        return;
    // In the order Windows handles the flags: each button's press before its release.
    const struct {
        std::uint32_t flag;
        unsigned int button;
        bool press;
    } steps[] = {
        {MOUSEEVENTF_LEFTDOWN, Button1, true},   {MOUSEEVENTF_LEFTUP, Button1, false},
        {MOUSEEVENTF_RIGHTDOWN, Button3, true},  {MOUSEEVENTF_RIGHTUP, Button3, false},
        {MOUSEEVENTF_MIDDLEDOWN, Button2, true}, {MOUSEEVENTF_MIDDLEUP, Button2, false},
    };
    for (const auto& s : steps)
        if (flags & s.flag)
            XTestFakeButtonEvent(impl_->dpy, s.button, s.press ? True : False, CurrentTime);
    XFlush(impl_->dpy);
}

void X11Desktop::keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                             std::uintptr_t) {
    if (!ok())
        return;
    const KeyCode kc = impl_->map().keycodefor(vk, scan);
    if (kc == 0)
        return;
    impl_->key(kc, (flags & KEYEVENTF_KEYUP) == 0);
}

std::int16_t X11Desktop::VkKeyScanA(char ch) {
    if (!ok())
        return -1;
    const auto k = impl_->map().keyforchar(static_cast<unsigned char>(ch));
    if (!k || k->vk == 0)
        return -1;
    return static_cast<std::int16_t>(k->vk | (k->shift ? 0x100 : 0));
}

// This backend's OEM code page is the ANSI one: OemKeyScan looks up the same character.
bool X11Desktop::CharToOemA(const char* src, char* dst) {
    *dst = *src;
    return true;
}

std::uint32_t X11Desktop::OemKeyScan(std::uint16_t oem) {
    if (!ok() || oem > 0xFF)
        return 0xFFFFFFFF;
    const auto k = impl_->map().keyforchar(static_cast<unsigned char>(oem));
    if (!k)
        return 0xFFFFFFFF;
    return static_cast<std::uint32_t>(k->keycode - 8) | (k->shift ? 0x10000u : 0u);
}

std::uint32_t X11Desktop::MapVirtualKeyA(std::uint32_t code, std::uint32_t maptype) {
    if (!ok() || maptype != MAPVK_VK_TO_VSC || code > 0xFF)
        return 0;
    const KeyCode kc = impl_->map().keycodefor(static_cast<std::uint8_t>(code), 0);
    return kc ? static_cast<std::uint32_t>(kc - 8) : 0;
}

void X11Desktop::Sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool X11Desktop::SetCapture(WindowHandle) {
    if (!ok())
        return false;
    if (impl_->capture != Impl::Capture::off)
        return impl_->capture == Impl::Capture::armed;
    const int status =
        XGrabPointer(impl_->dpy, impl_->root, False, ButtonPressMask | ButtonReleaseMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XFlush(impl_->dpy);
    if (status != GrabSuccess)
        return false;
    impl_->capture = Impl::Capture::armed;
    return true;
}

bool X11Desktop::ReleaseCapture() {
    if (!ok())
        return false;
    // Right after the press the grab is kept until its release arrives.
    if (impl_->capture == Impl::Capture::waitingrelease)
        impl_->releaserequested = true;
    else if (impl_->capture == Impl::Capture::armed)
        impl_->ungrab();
    return true;
}

bool X11Desktop::SetWindowPos(WindowHandle window, std::intptr_t insertafter, int, int, int, int,
                              std::uint32_t) {
    if (!ok() || (insertafter != HWND_TOPMOST && insertafter != HWND_NOTOPMOST))
        return false;
    // Stacking belongs to the window manager: ask it for the stay-above state.
    Display* dpy = impl_->dpy;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = static_cast<Window>(window);
    ev.xclient.message_type = XInternAtom(dpy, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = insertafter == HWND_TOPMOST ? 1 : 0; // add : remove
    ev.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False));
    ev.xclient.data.l[2] = 0;
    ev.xclient.data.l[3] = 1; // from an application
    XSendEvent(dpy, impl_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
    return true;
}

// Opens the address with the desktop's default handler. The address is one argument of
// xdg-open and never passes through a shell.
std::intptr_t X11Desktop::ShellExecuteA(WindowHandle, const char*, const char* file, const char*,
                                        const char*, int) {
    if (!file || !*file)
        return 2;
    char opener[] = "xdg-open";
    std::string address = file;
    char* argv[] = {opener, address.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0)
        return 2;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return 42;
}

void X11Desktop::begintyping() {
    if (ok())
        impl_->map(); // the lookups below use the mapping as it is now
}

void X11Desktop::typeunicode(char32_t codepoint) {
    if (!ok())
        return;
    Impl& d = *impl_;
    const KeySym sym = Keymap::keysymforcodepoint(codepoint);
    if (sym == NoSymbol)
        return;
    // A key of the layout that carries it (one Windows would not find for this code page).
    if (const auto k = d.map().keyforkeysym(sym)) {
        const KeyCode shift = d.map().keycodefor(VK_SHIFT, 0);
        if (k->shift && shift)
            d.key(shift, true);
        d.key(k->keycode, true);
        d.key(k->keycode, false);
        if (k->shift && shift)
            d.key(shift, false);
        return;
    }
    KeyCode kc = 0;
    if (auto it = d.borrowed.find(codepoint); it != d.borrowed.end()) {
        kc = it->second;
    } else {
        kc = d.map().sparekeycode(d.borrowedorder);
        if (kc == 0) {
            // Every spare key is in use: give them back once the receivers have read them.
            d.givebackborrowed();
            kc = d.map().sparekeycode(d.borrowedorder);
            if (kc == 0)
                return;
        }
        d.map().bind(d.dpy, kc, sym);
        XSync(d.dpy, False);
        d.borrowed[codepoint] = kc;
        d.borrowedorder.push_back(kc);
    }
    d.key(kc, true);
    d.key(kc, false);
}

void X11Desktop::endtyping() {
    if (ok())
        impl_->givebackborrowed();
}

bool X11Desktop::registerhotkey(WindowHandle) {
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

void X11Desktop::unregisterhotkey() {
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
    while (XPending(d.dpy) > 0) {
        XEvent ev;
        XNextEvent(d.dpy, &ev);
        switch (ev.type) {
        case MappingNotify:
            XRefreshKeyboardMapping(&ev.xmapping);
            d.keymapstale = true;
            break;
        case ButtonPress:
            if (d.capture == Impl::Capture::armed) {
                bool known;
                const MouseButton b = buttonfromx(ev.xbutton.button, known);
                if (!known)
                    break;
                d.capture = Impl::Capture::waitingrelease;
                d.pressedbutton = ev.xbutton.button;
                if (listener_)
                    listener_->mousedown(b);
            }
            break;
        case ButtonRelease:
            if (d.capture == Impl::Capture::waitingrelease &&
                ev.xbutton.button == d.pressedbutton) {
                if (d.releaserequested)
                    d.ungrab();
                else
                    d.capture = Impl::Capture::armed; // the listener kept the capture
            }
            break;
        case KeyPress:
            if (d.hotkeycode && ev.xkey.keycode == d.hotkeycode) {
                const bool repeat = d.hotkeydown;
                d.hotkeydown = true;
                if (!repeat && listener_)
                    listener_->hotkey();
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
