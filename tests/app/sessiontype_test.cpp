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
    };
    for (const Case& c : cases) {
        const SessionChoice choice = choosesession(c.waylanddisplay, c.sessiontype, c.qpaplatform);
        const std::string label =
            std::string("WAYLAND_DISPLAY=") + (c.waylanddisplay ? c.waylanddisplay : "(unset)") +
            " XDG_SESSION_TYPE=" + (c.sessiontype ? c.sessiontype : "(unset)") +
            " QT_QPA_PLATFORM=" + (c.qpaplatform ? c.qpaplatform : "(unset)");
        EXPECT_EQ(choice.askxcb, c.askxcb) << label;
        EXPECT_EQ(choice.warnx11, c.warnx11) << label;
    }
}

std::string prepare(const char* waylanddisplay, const char* sessiontype, const char* qpaplatform) {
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
    preparesession(err);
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

TEST(SessionType, WaylandSessionAsksForXcbAndSaysSoOnce) {
    EXPECT_EQ(prepare("wayland-0", "wayland", nullptr), waylandnotice);
    EXPECT_EQ(qpaplatform(), "xcb");
    EXPECT_EQ(std::string(waylandnotice).find('\n'), std::string(waylandnotice).size() - 1);
}

TEST(SessionType, UserPlatformIsKept) {
    EXPECT_EQ(prepare("wayland-0", nullptr, "wayland"), waylandnotice);
    EXPECT_EQ(qpaplatform(), "wayland");
}

TEST(SessionType, X11SessionIsLeftAlone) {
    EXPECT_EQ(prepare(nullptr, "x11", nullptr), "");
    EXPECT_EQ(qpaplatform(), "(unset)");
}

} // namespace
} // namespace vantorello
