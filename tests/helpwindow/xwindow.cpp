/*
 * Asks the X server for a window's place on the root window, and sends it a close request or a
 * pointer click. Each function opens its own connection to the default display and closes it
 * before returning, so they share no state and need no order of calls. Without a display the
 * position reads (-1, -1) and the two senders do nothing.
 */
#include "xwindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vantorello::testing {

QPoint rootposition(WId window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {-1, -1};
    int x = -1;
    int y = -1;
    Window child;
    XTranslateCoordinates(display, static_cast<Window>(window), DefaultRootWindow(display), 0, 0,
                          &x, &y, &child);
    XCloseDisplay(display);
    return {x, y};
}

void senddeletewindow(WId window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, static_cast<Window>(window), False, NoEventMask, &event);
    XCloseDisplay(display);
}

void clickat(QPoint global) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    // Closing the connection also flushes the queued events, so no XFlush is needed.
    XCloseDisplay(display);
}

} // namespace vantorello::testing
