// The real program's window lies wholly inside the screen's available area, panels left out,
// for the first copy and for the cascaded ones, at every scale. Run by onscreen.sh on private
// X servers of the sizes and resolutions people have; elsewhere it is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "theprogram.h"

#include "support/xwindow.h"

using namespace vantorello::testSupport;

namespace {

struct Area {
    long x = 0, y = 0, width = 0, height = 0;
};

// What the panels leave free, as the desktop tells every program.
Area workArea(Display* dpy) {
    Area area{0, 0, DisplayWidth(dpy, 0), DisplayHeight(dpy, 0)};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(dpy, "_NET_WORKAREA", False);
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), name, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        area = {values[0], values[1], values[2], values[3]};
    }
    if (data)
        XFree(data);
    return area;
}

// The resolution the desktop asks for (Xft.dpi), times the toolkit's own scale factor: the
// device pixels of one inch.
double devicePixelsPerInch(Display* dpy) {
    double dpi = 96;
    if (const char* resources = XResourceManagerString(dpy)) {
        std::istringstream lines(resources);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("Xft.dpi:", 0) == 0)
                dpi = std::atof(line.c_str() + 8);
    }
    if (const char* factor = std::getenv("QT_SCALE_FACTOR"))
        dpi *= std::atof(factor);
    return dpi;
}

TEST(WindowOnScreen, FirstAndCascadedCopiesLieInsideTheAvailableArea) {
    const char* screen = std::getenv("VANTORELLO_SCREEN");
    if (!screen)
        GTEST_SKIP() << "run by onscreen.sh on screens of their own";
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    Display* dpy = x.dpy;
    EXPECT_EQ(std::to_string(DisplayWidth(dpy, 0)) + "x" + std::to_string(DisplayHeight(dpy, 0)),
              screen);
    const Area area = workArea(dpy);
    // Where the window was designed to open: the place it keeps wherever it fits.
    const double scale = devicePixelsPerInch(dpy) / 1440;
    const long designedX = std::lround(2760 * scale);
    const long designedY = std::lround(3795 * scale);

    std::vector<std::unique_ptr<Program>> programs;
    std::vector<TopLevel> windows;
    for (int i = 0; i < 3; ++i) {
        programs.push_back(std::make_unique<Program>(programPath(), std::vector<std::string>{}));
        windows.push_back(waitWindow(dpy, programs.back()->pid(), "Vantorello"));
        ASSERT_NE(windows.back().id, 0u) << programs.back()->errors();
        programs.back()->pump(300);
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const TopLevel& w = windows[i];
        SCOPED_TRACE("copy " + std::to_string(i + 1) + " at " + std::to_string(w.x) + "," +
                     std::to_string(w.y) + ", " + std::to_string(w.width) + "x" +
                     std::to_string(w.height));
        EXPECT_GE(w.x, area.x);
        EXPECT_GE(w.y, area.y);
        EXPECT_LE(w.x + w.width, area.x + area.width);
        EXPECT_LE(w.y + w.height, area.y + area.height);
    }
    const TopLevel& first = windows[0];
    if (designedX + first.width <= area.x + area.width &&
        designedY + first.height <= area.y + area.height) {
        EXPECT_LE(std::abs(first.x - designedX), 1);
        EXPECT_LE(std::abs(first.y - designedY), 1);
    } else {
        // Moved no further than it must: close to the edge it would have crossed, with the
        // few pixels it keeps clear for a frame drawn by the system.
        EXPECT_LE(area.y + area.height - (first.y + first.height), std::lround(12 * scale * 15));
    }
    // Later copies still cascade, away from the one before, however little room is left.
    EXPECT_NE(windows[1].x, windows[0].x);
    EXPECT_NE(windows[2].y, windows[1].y);
}

} // namespace
