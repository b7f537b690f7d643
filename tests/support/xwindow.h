// What the tests and benchmarks ask of the X server directly, past the toolkit, on a
// connection of their own: a receiving window, the program's top-level windows, the window
// manager's close, real clicks and keys through XTest.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Xlib's types without Xlib's macros, which clash with the toolkit's names: this header can
// stand beside Qt's.
typedef struct _XDisplay Display;
typedef unsigned long Window;

namespace vantorello::testSupport {

// A connection to $DISPLAY for as long as it lives; dpy is nullptr when there is none.
struct XConnection {
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    Display* dpy = nullptr;
};

// A plain white top-level window, mapped and shown before this returns.
Window openReceiverWindow(Display* dpy, int x, int y, int width, int height, long eventMask);

struct TopLevel {
    Window id = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// The viewable top-level windows of the process.
std::vector<TopLevel> windowsOf(Display* dpy, long pid);
// Waits until the process shows a window of that name; its state, or id 0. The default is
// generous: a program built with the sanitizers on a loaded machine can take 10 s to start.
TopLevel waitWindow(Display* dpy, long pid, const std::string& name, int ms = 30000);
// The window's top-left corner on the root window.
std::pair<int, int> rootPosition(Display* dpy, Window window);
// Sends WM_DELETE_WINDOW, as a window manager does when its close box is pressed.
void sendDeleteWindow(Display* dpy, Window window);

// A real left click at a place on the screen.
void click(Display* dpy, int x, int y);
// Clicks the middle of the main window's start button, found from the window's size.
void clickStartButton(Display* dpy, const TopLevel& mainWindow);
// A key by its keysym's name ("F6", "Return").
void key(Display* dpy, const char* keysym, bool press);
// A press or a release of the button alone, which a click never is.
void button(Display* dpy, unsigned int button, bool down);
// A hash of what the window shows now.
unsigned long long windowPicture(Display* dpy, const TopLevel& w);

} // namespace vantorello::testSupport
