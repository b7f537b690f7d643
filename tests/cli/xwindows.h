// The program's top-level windows as the X server holds them, seen from a connection of the
// test's own.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace vantorello::clitest {

struct TopLevel {
    Window id = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// The viewable top-level windows of the process.
std::vector<TopLevel> windowsof(Display* dpy, long pid);
// Waits until the process shows a window of that name; its state, or id 0.
TopLevel waitwindow(Display* dpy, long pid, const std::string& name, int ms = 10000);

void click(Display* dpy, int x, int y);
void key(Display* dpy, const char* keysym, bool press);
// A hash of what the window shows now.
unsigned long long windowpicture(Display* dpy, const TopLevel& w);

} // namespace vantorello::clitest
