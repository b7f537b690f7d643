// A plain white top-level window, mapped and shown before this returns: the receiver that
// the tests and the benchmarks place where the program sends its input.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vantorello::testsupport {

inline Window openreceiverwindow(Display* dpy, int x, int y, int width, int height,
                                 long eventmask) {
    XSetWindowAttributes attrs{};
    attrs.event_mask = eventmask | StructureNotifyMask;
    attrs.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
    const Window window =
        XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWEventMask | CWBackPixel, &attrs);
    // A window manager, where there is one, keeps the place asked for.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x, hints.y = y, hints.width = width, hints.height = height;
    XSetWMNormalHints(dpy, window, &hints);
    XMapRaised(dpy, window);
    XSync(dpy, False);
    for (XEvent ev;;) {
        XWindowEvent(dpy, window, StructureNotifyMask, &ev);
        if (ev.type == MapNotify)
            break;
    }
    return window;
}

} // namespace vantorello::testsupport
