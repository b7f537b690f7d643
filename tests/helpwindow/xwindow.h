// What the tests ask of the X server directly, past the toolkit.
#pragma once

#include <QPoint>
#include <QWindow>

namespace vantorello::testing {

// The window's top-left corner on the root window.
QPoint rootposition(WId window);
// Sends WM_DELETE_WINDOW, as a window manager does when its close box is pressed.
void senddeletewindow(WId window);
// A real left click at a place on the screen, through XTest.
void clickat(QPoint global);

} // namespace vantorello::testing
