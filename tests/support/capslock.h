// Caps Lock of an X server's core keyboard, as a test sets it up and checks it afterwards.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace vantorello::testSupport {

inline bool capsLocked(Display* dpy) {
    XkbStateRec state;
    XkbGetState(dpy, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

inline void setCapsLock(Display* dpy, bool on) {
    XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(dpy, False);
}

} // namespace vantorello::testSupport
