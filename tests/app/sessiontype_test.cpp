// The platform choice on X11 and Wayland sessions, and what it does to the environment.
#include "app/sessiontype.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace vantorello {
namespace {

struct Case {
    const char* waylanddisplay;
    const char* sessiontype;
    const char* qpaplatform;
    bool askxcb;
    bool warnx11;
    bool waylandinput = false; // the compositor takes our virtual pointer and keyboard
    bool askwayland = false;
};

TEST(SessionType, ChoiceFromTheEnvironment) {
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false, false},
        {nullptr, "x11", nullptr, false, false},
        {nullptr, "tty", "offscreen", false, false},
        {"", "", "", false, false},
        {"wayland-0", nullptr, nullptr, true, true},
        {"wayland-0", "wayland", "", true, true},
        {nullptr, "wayland", nullptr, true, true},
        {"wayland-1", "x11", nullptr, true, true},
        {nullptr, "Wayland-ish", nullptr, false, false},
        // The user's own platform stays; the input still reaches X11 clients only.
        {"wayland-0", "wayland", "wayland", false, true},
        {nullptr, "wayland", "xcb", false, true},
        // A compositor that takes our input: a native window, unless the user chose.
        {"wayland-0", "wayland", nullptr, false, false, true, true},
        {"wayland-0", nullptr, "", false, false, true, true},
        {"wayland-0", "wayland", "xcb", false, false, true, false},
        {nullptr, "x11", nullptr, false, false, true, false},
    };
    for (const Case& c : cases) {
        const SessionChoice choice =
            choosesession(c.waylanddisplay, c.sessiontype, c.qpaplatform, c.waylandinput);
        const std::string label =
            std::string("WAYLAND_DISPLAY=") + (c.waylanddisplay ? c.waylanddisplay : "(unset)") +
            " XDG_SESSION_TYPE=" + (c.sessiontype ? c.sessiontype : "(unset)") +
            " QT_QPA_PLATFORM=" + (c.qpaplatform ? c.qpaplatform : "(unset)") +
            (c.waylandinput ? " with Wayland input" : "");
        EXPECT_EQ(choice.askxcb, c.askxcb) << label;
        EXPECT_EQ(choice.askwayland, c.askwayland) << label;
        EXPECT_EQ(choice.warnx11, c.warnx11) << label;
    }
}

std::string prepare(const char* waylanddisplay, const char* sessiontype, const char* qpaplatform,
                    bool waylandinput = false, const std::string& why = {}) {
    auto put = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    put("WAYLAND_DISPLAY", waylanddisplay);
    put("XDG_SESSION_TYPE", sessiontype);
    put("QT_QPA_PLATFORM", qpaplatform);
    std::FILE* err = std::tmpfile();
    preparesession(err, waylandinput, why);
    std::rewind(err);
    std::string text;
    for (int ch; (ch = std::fgetc(err)) != EOF;)
        text += static_cast<char>(ch);
    std::fclose(err);
    return text;
}

std::string qpaplatform() {
    const char* value = std::getenv("QT_QPA_PLATFORM");
    return value ? value : "(unset)";
}

TEST(SessionType, WaylandSessionAsksForXcbAndSaysWhyOnce) {
    const std::string why = "this Wayland desktop offers no virtual pointer and keyboard";
    const std::string line = prepare("wayland-0", "wayland", nullptr, false, why);
    EXPECT_EQ(line,
              "vantorello: " + why + ": input reaches only X11 applications (through XWayland)\n");
    EXPECT_EQ(qpaplatform(), "xcb");
    EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(SessionType, UserPlatformIsKept) {
    EXPECT_EQ(prepare("wayland-0", nullptr, "wayland"), "vantorello: " + x11onlynotice("") + "\n");
    EXPECT_EQ(qpaplatform(), "wayland");
}

TEST(SessionType, CompositorTakingOurInputGetsANativeWindowSilently) {
    EXPECT_EQ(prepare("wayland-0", "wayland", nullptr, true), "");
    EXPECT_EQ(qpaplatform(), "wayland;xcb");
    EXPECT_EQ(prepare("wayland-0", "wayland", "xcb", true), "");
    EXPECT_EQ(qpaplatform(), "xcb");
}

TEST(SessionType, X11SessionIsLeftAlone) {
    EXPECT_EQ(prepare(nullptr, "x11", nullptr), "");
    EXPECT_EQ(qpaplatform(), "(unset)");
}

} // namespace
} // namespace vantorello
