// The platform choice on X11 and Wayland sessions, and what it does to the environment.
#include "app/sessiontype.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace vantorello {
namespace {

// Checks how a session's environment leads to a window platform and a notice, first as a pure
// decision and then through its effects. The table test passes values straight to chooseSession,
// while prepare sets the real variables, runs prepareSession and returns what it printed. Those
// variables belong to the whole process and stay changed afterwards, so qpaPlatform has to be read
// after the prepare call it checks. The last two tests cover the helpers for platform lists and
// socket paths, which take their input as arguments.
struct Case {
    const char* waylandDisplay;
    const char* sessionType;
    const char* qpaPlatform;
    bool askXcb;
    // Separate from askXcb: with a platform already named by the user, nothing is asked for but
    // the warning is still due.
    bool warnX11;
    bool waylandInput = false; // the compositor takes our virtual pointer and keyboard
    bool askWayland = false;
};

TEST(SessionType, ChoiceFromTheEnvironment) {
    // Rows with five values leave waylandInput and askWayland false. An empty string must give the
    // same result as an unset variable, and a display name outweighs the session type: "wayland-1"
    // with "x11" still expects xcb and the warning.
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
            chooseSession(c.waylandDisplay, c.sessionType, c.qpaPlatform, c.waylandInput);
        // Null is replaced before joining, since appending a null pointer to a std::string is
        // undefined.
        const std::string label =
            std::string("WAYLAND_DISPLAY=") + (c.waylandDisplay ? c.waylandDisplay : "(unset)") +
            " XDG_SESSION_TYPE=" + (c.sessionType ? c.sessionType : "(unset)") +
            " QT_QPA_PLATFORM=" + (c.qpaPlatform ? c.qpaPlatform : "(unset)") +
            (c.waylandInput ? " with Wayland input" : "");
        EXPECT_EQ(choice.askXcb, c.askXcb) << label;
        EXPECT_EQ(choice.askWayland, c.askWayland) << label;
        EXPECT_EQ(choice.warnX11, c.warnX11) << label;
    }
}

std::string prepare(const char* waylandDisplay, const char* sessionType, const char* qpaPlatform,
                    bool waylandInput = false, const std::string& why = {}) {
    // Null removes the variable, whereas "" sets it to empty. All three are written on each call,
    // so nothing left by an earlier test leaks in.
    auto put = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    put("WAYLAND_DISPLAY", waylandDisplay);
    put("XDG_SESSION_TYPE", sessionType);
    put("QT_QPA_PLATFORM", qpaPlatform);
    std::FILE* err = std::tmpfile();
    prepareSession(err, waylandInput, why);
    // Writing left the position at the end of the file; without going back the loop would read
    // nothing.
    std::rewind(err);
    std::string text;
    // An int, so that EOF stays distinct from every byte value.
    for (int ch; (ch = std::fgetc(err)) != EOF;)
        text += static_cast<char>(ch);
    std::fclose(err);
    return text;
}

std::string qpaPlatform() {
    const char* value = std::getenv("QT_QPA_PLATFORM");
    return value ? value : "(unset)";
}

TEST(SessionType, WaylandSessionAsksForXcbAndSaysWhyOnce) {
    const std::string why = "this Wayland desktop offers no virtual pointer and keyboard";
    const std::string line = prepare("wayland-0", "wayland", nullptr, false, why);
    EXPECT_EQ(line,
              "vantorello: " + why + ": input reaches only X11 applications (through XWayland)\n");
    EXPECT_EQ(qpaPlatform(), "xcb");
    // The first newline is also the last character, so exactly one line was printed.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(SessionType, UserPlatformIsKept) {
    // No reason is passed here, so the expected notice is built from an empty one too.
    EXPECT_EQ(prepare("wayland-0", nullptr, "wayland"), "vantorello: " + x11OnlyNotice("") + "\n");
    EXPECT_EQ(qpaPlatform(), "wayland");
}

TEST(SessionType, CompositorTakingOurInputGetsANativeWindowSilently) {
    EXPECT_EQ(prepare("wayland-0", "wayland", nullptr, true), "");
    // A list in order of preference: Qt tries wayland first and falls back to xcb.
    EXPECT_EQ(qpaPlatform(), "wayland;xcb");
    EXPECT_EQ(prepare("wayland-0", "wayland", "xcb", true), "");
    EXPECT_EQ(qpaPlatform(), "xcb");
}

TEST(SessionType, X11SessionIsLeftAlone) {
    EXPECT_EQ(prepare(nullptr, "x11", nullptr), "");
    EXPECT_EQ(qpaPlatform(), "(unset)");
}

// Qt has nothing to fall back on when every platform named is a Wayland one.
TEST(SessionType, PlatformListsThatNameOnlyWayland) {
    // Empty entries don't count, so ";wayland;" is still only Wayland, but a list with no names at
    // all is not. What follows a colon is an option, not part of the name.
    const struct {
        const char* list;
        bool onlyWayland;
    } cases[] = {
        {nullptr, false},         {"", false},
        {"wayland", true},        {"wayland-egl", true},
        {"wayland:option", true}, {"wayland;wayland-egl", true},
        {"wayland;xcb", false},   {"xcb;wayland", false},
        {"xcb", false},           {"offscreen", false},
        {";wayland;", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "(unset)");
        EXPECT_EQ(namesOnlyWayland(c.list), c.onlyWayland);
    }
}

TEST(SessionType, WhereAWaylandClientLooksForItsCompositor) {
    // An unset display name means wayland-0. An absolute path needs no runtime folder, but a bare
    // name without one gives an empty path.
    EXPECT_EQ(waylandSocketPath(nullptr, "/run/user/1000"), "/run/user/1000/wayland-0");
    EXPECT_EQ(waylandSocketPath("wayland-1", "/run/user/1000"), "/run/user/1000/wayland-1");
    EXPECT_EQ(waylandSocketPath("/tmp/w/sock", nullptr), "/tmp/w/sock");
    EXPECT_EQ(waylandSocketPath("wayland-1", nullptr), "");
}

} // namespace
} // namespace vantorello
