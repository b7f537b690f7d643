/*
 * Drives and inspects X windows over a caller's own display connection. windowsOf lists a
 * process's mapped windows by matching the pid each one advertises, and waitWindow polls that list
 * until a title appears. The TopLevel it returns carries the geometry that clickStartButton and
 * windowPicture work from, so a window moved or resized since then needs a fresh lookup. Input
 * goes through XTest and is flushed at once, without waiting for the receiving program to handle
 * it.
 */
#include "xwindow.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace vantorello::testSupport {

namespace {

long windowPid(Display* dpy, Window w) {
    // Asked of each display: an atom's number is its server's own, and a test may look at
    // two servers.
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    // Xlib hands back 32-bit property items as an array of longs, hence the read through unsigned
    // long. A window without the property keeps pid at -1, which matches no real process.
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

} // namespace

XConnection::XConnection() : dpy(XOpenDisplay(nullptr)) {}

// Closing the connection also makes the server destroy the windows created on it, so a receiver
// window lives no longer than its XConnection.
XConnection::~XConnection() {
    if (dpy)
        XCloseDisplay(dpy);
}

Window openReceiverWindow(Display* dpy, int x, int y, int width, int height, long eventMask) {
    XSetWindowAttributes attrs{};
    // StructureNotifyMask is added whatever the caller asks for: without it the MapNotify awaited
    // below would never come.
    attrs.event_mask = eventMask | StructureNotifyMask;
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
    // Blocks without a time limit. Other structure events of this window are dropped on the way,
    // while events from the caller's own mask stay queued.
    for (XEvent ev;;) {
        XWindowEvent(dpy, window, StructureNotifyMask, &ev);
        if (ev.type == MapNotify)
            break;
    }
    return window;
}

namespace {
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

std::vector<TopLevel> windowsOf(Display* dpy, long pid) {
    std::vector<TopLevel> out;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return out;
    // A window that goes away between the query and the look at it (a closing program's, a
    // dialog's) is simply not there.
    XSync(dpy, False);
    // The handler is global to the process, so the XSync before it lets errors of earlier requests
    // reach the previous one. Xlib's default handler would end the program on a BadWindow.
    auto previous = XSetErrorHandler(ignoreError);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable)
            continue;
        if (windowPid(dpy, children[i]) != pid)
            continue;
        // The window is a direct child of the root, so a.x and a.y are already screen coordinates.
        TopLevel t{children[i], {}, a.x, a.y, a.width, a.height};
        char* name = nullptr;
        if (XFetchName(dpy, children[i], &name) && name) {
            t.name = name;
            XFree(name);
        }
        out.push_back(t);
    }
    if (children)
        XFree(children);
    // Errors still on their way must arrive before the old handler is back.
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return out;
}

// The title must match exactly. The deadline is tested before each look, so with ms at 0 it
// returns an empty TopLevel without looking.
TopLevel waitWindow(Display* dpy, long pid, const std::string& name, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        for (const TopLevel& t : windowsOf(dpy, pid))
            if (t.name == name)
                return t;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

// Translates the window's own origin, so the result holds even when a window manager has put the
// window inside a frame.
std::pair<int, int> rootPosition(Display* dpy, Window window) {
    int x = -1;
    int y = -1;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y};
}

void sendDeleteWindow(Display* dpy, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(dpy, window, False, NoEventMask, &event);
    XFlush(dpy);
}

void click(Display* dpy, int x, int y) {
    // Button events land wherever the pointer is, so the move comes first; -1 means the screen the
    // pointer is on.
    XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
}

// The button spans the client area's width less the margins and sits at its bottom.
void clickStartButton(Display* dpy, const TopLevel& w) {
    // At a width of 330, px is 1/15: the click lands 164 pixels from the left and 47 above the
    // bottom edge.
    const double px = w.width / 4950.0; // the client area is 4950 twips wide
    click(dpy, w.x + static_cast<int>((360 + 4215 / 2.0) * px),
          w.y + w.height - static_cast<int>((6720 - 5520 - 975 / 2.0) * px));
}

void key(Display* dpy, const char* keysym, bool press) {
    // Only the keycode is sent, with no modifiers: a keysym that needs Shift requires the caller
    // to hold Shift through a call of its own.
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XStringToKeysym(keysym)), press, CurrentTime);
    XFlush(dpy);
}

void button(Display* dpy, unsigned int button, bool down) {
    XTestFakeButtonEvent(dpy, button, down, CurrentTime);
    XFlush(dpy);
}

unsigned long long windowPicture(Display* dpy, const TopLevel& w) {
    XImage* image = XGetImage(dpy, w.id, 0, 0, static_cast<unsigned>(w.width),
                              static_cast<unsigned>(w.height), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    // Each pixel is mixed in before the multiplication, so the order of pixels counts as well as
    // their values; the unsigned product wraps by design. A result of 0 stands for no image.
    unsigned long long hash = 1469598103934665603ull;
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x)
            hash = (hash ^ XGetPixel(image, x, y)) * 1099511628211ull;
    XDestroyImage(image);
    return hash;
}

} // namespace vantorello::testSupport
