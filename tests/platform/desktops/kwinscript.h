// What KWin itself knows about the windows on the private headless KDE Plasma, asked with a
// script of the test's own over D-Bus: the script prints its answer, which KWin writes to
// its log (the session's compositor log).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantorello::desktoptest {

struct KWinWindow {
    long pid = 0;
    bool keepAbove = false;
    int stackPosition = -1; // in KWin's stacking order, 0 the lowest
    int x = 0, y = 0, width = 0, height = 0;
    bool active = false;

    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// Every window KWin manages; nothing when the script could not run or never answered.
std::optional<std::vector<KWinWindow>> kwinWindows();
// The first window of that process, when there is one.
std::optional<KWinWindow> kwinWindowOf(long pid);
// Makes the process's window the active one, as a user's click on it would (which raises it).
bool activateWindowOf(long pid);

} // namespace vantorello::desktoptest
