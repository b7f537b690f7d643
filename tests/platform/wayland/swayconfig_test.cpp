// Which keys a sway configuration binds, from files on disk: includes, variables, blocks,
// modes and the many ways of naming one key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "configfolder.h"
#include "platform/wayland/swayconfig.h"

namespace vantorello::wayland {
namespace {

using waylandTest::ConfigFolder;

struct File {
    const char* name;
    const char* text;
};

// Every "@" in a text stands for the case's folder.
std::string placed(std::string text, const std::string& folder) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, folder);
    return text;
}

TEST(SwayConfig, SeesTheKeyInTheMainFileInEveryModeAndSpelling) {
    const struct {
        const char* config;
        const char* key;
        bool binds;
    } cases[] = {
        {"bindsym F6 exec foot\n", "F6", true},
        {"  bindsym --no-repeat --to-code f6 kill\n", "F6", true},
        {"bindcode 72 exec foot\n", "F6", true},
        {"bindsym $mod+F6 exec foot\n", "F6", false},
        {"bindsym F7 exec foot\n", "F6", false},
        {"# bindsym F6 exec foot\n", "F6", false},
        {"", "F6", false},
        // Modes, in a block or on one line.
        {"mode \"resize\" {\n    bindsym F6 mode default\n}\nbindsym F5 nop\n", "F6", true},
        {"mode \"resize\" {\n    bindsym Left resize shrink width 10px\n}\nbindsym F6 nop\n", "F6",
         true},
        {"mode \"resize\" bindsym F6 nop\n", "F6", true},
        {"mode --pango_markup \"<b>big mode</b>\" {\n bindsym --release F6 nop\n}\n", "F6", true},
        {"mode \"resize\"\n", "F6", false},
        // Variables, set before their use; the longest name that fits is the one meant.
        {"set $k F6\nbindsym $k nop\n", "F6", true},
        // sway refuses a name without its $ (sway 1.7: "must start with $").
        {"set k F6\nbindsym $k nop\n", "F6", false},
        {"bindsym $k nop\nset $k F6\n", "F6", false},
        {"set $mod Mod4\nbindsym $mod+F6 nop\n", "Super+F6", true},
        {"set $mod Mod4\nbindsym $mod+F6 nop\n", "F6", false},
        {"set $m Mod4\nset $mod Mod1\nbindsym $mod+F6 nop\n", "Alt+F6", true},
        {"set $base F6\nset $k $base\nbindsym Shift+$k nop\n", "Shift+F6", true},
        // One modifier, many names; letters in either case.
        {"bindsym Ctrl+Shift+a nop\n", "Shift+Control+A", true},
        {"bindsym control+A nop\n", "Ctrl+a", true},
        {"bindsym Mod1+F6 nop\n", "Alt+F6", true},
        {"bindsym Super+Alt+F6 nop\n", "Mod1+Mod4+F6", true},
        {"bindsym Mod4+F6 nop\n", "Shift+Super+F6", false},
        {"bindsym Mod2+F6 nop\n", "F6", false},
        // Key codes, as the default layout has them.
        {"bindcode Mod4+72 nop\n", "Super+F6", true},
        {"bindcode 71 nop\n", "F6", false},
        {"bindcode 38 nop\n", "a", true},
        {"bindcode --release 72 nop\n", "F7", false},
        // Taken back later in the file; a release binding is one of its own.
        {"bindsym F6 nop\nunbindsym F6\n", "F6", false},
        {"bindsym F6 nop\nunbindsym --release F6\n", "F6", true},
        {"bindcode 72 nop\nunbindcode 72\n", "F6", false},
        // Blocks of any command, and a line carried on by a backslash.
        {"bindsym {\n  F5 nop\n  F6 nop\n}\n", "F6", true},
        {"bindsym --no-repeat \\\n    F6 nop\n", "F6", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sway::configBindsKey(c.config, "", "", c.key), c.binds) << c.key << " in:\n"
                                                                          << c.config;
}

TEST(SwayConfig, ReadsTheIncludedFilesAsSwayDoes) {
    const struct {
        const char* main;
        std::vector<File> files;
        bool binds;
    } cases[] = {
        // Debian's own: every file of a folder, relative to the main file's.
        {"include config.d/*\n",
         {{"config.d/10-bar.conf", "bar {\n}\n"}, {"config.d/50-keys.conf", "bindsym F6 nop\n"}},
         true},
        {"include config.d/*\n", {{"config.d/50-keys.conf", "bindsym F7 nop\n"}}, false},
        {"include @/abs.conf\n", {{"abs.conf", "bindsym F6 nop\n"}}, true},
        {"include ~/.config/sway/keys\n", {{"home/.config/sway/keys", "bindsym F6 nop\n"}}, true},
        // An included file that includes another, from its own folder.
        {"include one/first\n",
         {{"one/first", "include two/second\n"}, {"one/two/second", "bindsym F6 nop\n"}},
         true},
        // Variables of the main file in the included one, and the other way round.
        {"set $k F6\ninclude keys.conf\n", {{"keys.conf", "bindsym $k nop\n"}}, true},
        {"include vars.conf\nbindsym $k nop\n", {{"vars.conf", "set $k F6\n"}}, true},
        // A mode in an included file.
        {"include modes/*\n", {{"modes/resize", "mode \"resize\" {\n bindsym F6 nop\n}\n"}}, true},
        // A missing file, a loop of includes, the main file included again.
        {"include nothing-here.conf\nbindsym F5 nop\n", {}, false},
        {"include a.conf\n",
         {{"a.conf", "include b.conf\n"}, {"b.conf", "include a.conf\n"}},
         false},
        {"include config\nbindsym F5 nop\n", {}, false},
        // A file read once: what its second reading would bind is not bound.
        {"include k.conf\nunbindsym F6\ninclude k.conf\n", {{"k.conf", "bindsym F6 nop\n"}}, false},
    };
    for (const auto& c : cases) {
        ConfigFolder folder;
        for (const File& f : c.files)
            folder.write(f.name,
                         placed(f.text, folder.path("").substr(0, folder.path("").size() - 1)));
        const std::string main =
            placed(c.main, folder.path("").substr(0, folder.path("").size() - 1));
        const std::string file = folder.write("config", main);
        EXPECT_EQ(sway::configBindsKey(main, file, folder.path("home"), "F6"), c.binds) << main;
    }
}

TEST(SwayConfig, AnIncludeRunsNoCommand) {
    ConfigFolder folder;
    const std::string marker = folder.path("ran");
    for (const std::string& include :
         {"include $(touch " + marker + ")\n", "include `touch " + marker + "`\n",
          "include x; touch " + marker + "\n"}) {
        const std::string file = folder.write("config", include + "bindsym F5 nop\n");
        EXPECT_FALSE(sway::configBindsKey(include, file, "", "F6"));
        EXPECT_NE(access(marker.c_str(), F_OK), 0) << include;
    }
}

TEST(SwayConfig, OneNameForEveryWayOfWritingAKey) {
    const struct {
        const char* written;
        const char* name;
    } cases[] = {{"F6", "F6"},
                 {"f6", "F6"},
                 {"Mod4+Shift+f6", "Shift+Super+F6"},
                 {"super+ctrl+mod1+F6", "Control+Alt+Super+F6"},
                 {"Control+A", "Control+a"}};
    for (const auto& c : cases)
        EXPECT_EQ(sway::canonicalName(sway::parseBoundKey(c.written, false)), c.name);
}

} // namespace
} // namespace vantorello::wayland
