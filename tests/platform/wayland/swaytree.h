// The test's own view of the headless sway: its windows as its tree reports them, and its
// commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "childprocess.h"
#include "platform/wayland/outputs.h"

namespace vantorello::waylandTest {

struct SwayWindow {
    long long id = -1;
    long long pid = 0;
    std::string name;
    wayland::Area rect; // on the screen
    bool focused = false;
    bool floating = false;
    bool sticky = false;
};

std::vector<SwayWindow> swayWindows();
// The first window of that process satisfying the test, waiting up to ms for it; meanwhile
// runs between two looks (a caller with windows of its own handles their events there).
bool waitWindow(long long pid, SwayWindow& found,
                const std::function<bool(const SwayWindow&)>& test, int ms = patience,
                const std::function<void()>& meanwhile = {});
bool swayCommand(const std::string& command);

// The colour on the screen at that point as 0xRRGGBB, from a screenshot; -1 when none.
long pixelAt(int x, int y);
// Whether that colour is there within ms (a window's new place shows with its next frame).
bool waitPixel(int x, int y, long colour, int ms = patience);

} // namespace vantorello::waylandTest
