// Several copies of the real program on one display: each later one opens offset from the
// ones before, as window managers cascade new windows, and only the first holds F6, which
// its status line says; the others say once that it belongs to another program and claim it
// nowhere.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "theprogram.h"

#include "support/xwindow.h"

using namespace vantorello::testSupport;

namespace {

const char* const takenLine = "vantorello: F6 is in use by another program";
const char* const takenStatus = "F6 belongs to another program";
const char* const ownstatus = "F6 starts and stops this window's run";

TEST(Instances, EachLaterCopyOpensOffsetAndOnlyTheFirstClaimsF6) {
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    Display* dpy = x.dpy;
    std::vector<std::unique_ptr<Program>> programs;
    std::vector<TopLevel> windows;
    for (int i = 0; i < 3; ++i) {
        programs.push_back(
            std::make_unique<Program>(programPath(), std::vector<std::string>{"--verbose"}));
        windows.push_back(waitWindow(dpy, programs.back()->pid(), "Vantorello"));
        ASSERT_NE(windows.back().id, 0u) << programs.back()->errors();
        programs.back()->pump(300);
    }
    const int dx = windows[1].x - windows[0].x;
    const int dy = windows[1].y - windows[0].y;
    EXPECT_GT(dx, 10);
    EXPECT_GT(dy, 10);
    EXPECT_EQ(windows[2].x - windows[1].x, dx);
    EXPECT_EQ(windows[2].y - windows[1].y, dy);

    EXPECT_EQ(programs[0]->errors().find(takenLine), std::string::npos);
    EXPECT_EQ(programs[0]->countLines(takenStatus), 0);
    // The one whose run F6 starts and stops says so; the others do not.
    EXPECT_EQ(programs[0]->countLines(ownstatus), 1);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_NE(programs[i]->errors().find(takenLine), std::string::npos) << i;
        EXPECT_EQ(programs[i]->countLines(takenStatus), 1) << i;
        EXPECT_EQ(programs[i]->countLines(ownstatus), 0) << i;
    }

    // The first one's place is free again once it has gone.
    programs[0].reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Program next = startProgram({"--verbose"});
    const TopLevel w = waitWindow(dpy, next.pid(), "Vantorello");
    ASSERT_NE(w.id, 0u) << next.errors();
    EXPECT_EQ(w.x, windows[0].x);
    EXPECT_EQ(w.y, windows[0].y);
}

} // namespace
