// Opening an address with the desktop's default handler on Linux desktops, X11 and Wayland
// alike.
#pragma once

#include <string>

namespace vantorello {

// Starts xdg-open with the address as its one argument, never through a shell, and does not
// wait for it; false when the address is empty or xdg-open could not be started.
bool openWithXdgOpen(const std::string& address);

} // namespace vantorello
