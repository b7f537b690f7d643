// A run that shows from outside that it goes on: slots 1 and 2 active, "Nothing" at two
// places, no wait, so the pointer goes back and forth once a second for as long as the
// run goes, on whichever display the program's desktop opened. Waits end on what they wait
// for, not at a fixed time, so that a machine under load only makes them take longer.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "support/actionsets.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vantorello::testSupport {

struct Place {
    int x, y;
    bool operator==(const Place&) const = default;
};
inline constexpr Place firstPlace{210, 230}, secondPlace{430, 470};

// Saves that action set under the name, which it returns.
inline std::string backAndForth(const std::string& name) {
    writeActionSet(name, {{1, "Nothing", firstPlace.x, firstPlace.y, 0, ""},
                          {2, "Nothing", secondPlace.x, secondPlace.y, 0, ""}});
    return name;
}

inline Place pointer(Display* dpy) {
    Window root, child;
    int x = 0, y = 0, wx, wy;
    unsigned int mask;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
}

// How many times the pointer went from one of the run's places to the other within ms,
// counting no further than enough.
inline int switches(Display* dpy, int ms, int enough = 1000) {
    int count = 0;
    Place last{-1, -1};
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end && count < enough) {
        const Place now = pointer(dpy);
        if ((now == firstPlace || now == secondPlace) && !(now == last)) {
            if (last == firstPlace || last == secondPlace)
                ++count;
            last = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return count;
}

// Whether the pointer holds still for ms on end, looking no longer than withinMs: a run
// moves it every second, so a stopped run does, however late the program got to the stop.
inline bool heldStill(Display* dpy, int ms, int withinMs) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(withinMs);
    Place last = pointer(dpy);
    auto since = Clock::now();
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const Place now = pointer(dpy);
        if (!(now == last)) {
            last = now;
            since = Clock::now();
        } else if (Clock::now() - since >= std::chrono::milliseconds(ms)) {
            return true;
        }
    }
    return false;
}

// Generous: a run's first switches come about 2 and 3 s after the program starts, later on
// a machine under load, and the wait ends as soon as they have come.
inline constexpr int runDeadlineMs = 20000;

// The pointer away from both places.
inline void park(Display* dpy) {
    XTestFakeMotionEvent(dpy, -1, 5, 5, CurrentTime);
    XSync(dpy, False);
}

} // namespace vantorello::testSupport
