// The compositor's own layout as the fake input and portal routes read it: the key and the
// modifiers that type a character, on the US layout and on one with AltGr levels (German),
// and what a text had to leave out.
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/wayland/seatkeymap.h"

namespace vantorello::wayland {
namespace {

// The keymap text a compositor with this layout hands its clients.
std::string keymapText(const char* layout) {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap)
        return {};
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), std::free);
    return text ? text.get() : std::string();
}

struct Stroke {
    const char* layout;
    char32_t character;
    std::uint32_t key; // 0: the layout has no key for it
    bool shift;
    bool levelThree;
};

class SeatKeymapStrokes : public ::testing::TestWithParam<Stroke> {};

TEST_P(SeatKeymapStrokes, TheKeyAndItsModifiers) {
    const Stroke& want = GetParam();
    SeatKeymap keymap;
    ASSERT_TRUE(keymap.readText(keymapText(want.layout)));
    const auto stroke = keymap.keystrokeFor(keysymForCharacter(want.character));
    if (want.key == 0) {
        EXPECT_FALSE(stroke);
        return;
    }
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->key, want.key);
    EXPECT_EQ(stroke->shift, want.shift);
    EXPECT_EQ(stroke->levelThree, want.levelThree);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SeatKeymapStrokes,
    ::testing::Values(Stroke{"us", U'a', 30, false, false}, Stroke{"us", U'A', 30, true, false},
                      Stroke{"us", U'{', 26, true, false}, Stroke{"us", U'!', 2, true, false},
                      Stroke{"us", U' ', 57, false, false}, Stroke{"us", U'\n', 28, false, false},
                      Stroke{"us", U'\t', 15, false, false}, Stroke{"us", U'é', 0, false, false},
                      Stroke{"us", U'日', 0, false, false}, Stroke{"de", U'z', 21, false, false},
                      Stroke{"de", U'@', 16, false, true}, Stroke{"de", U'€', 18, false, true},
                      Stroke{"de", U'ä', 40, false, false}, Stroke{"de", U'Ä', 40, true, false}));

TEST(SeatKeymap, NamesItsModifierKeys) {
    SeatKeymap keymap;
    ASSERT_TRUE(keymap.readText(keymapText("de")));
    EXPECT_EQ(keymap.shiftKey(), 42u);       // KEY_LEFTSHIFT
    EXPECT_EQ(keymap.levelThreeKey(), 100u); // KEY_RIGHTALT, AltGr
}

TEST(SeatKeymap, RefusesWhatIsNoKeymap) {
    SeatKeymap keymap;
    EXPECT_FALSE(keymap.readText("not a keymap"));
    EXPECT_FALSE(keymap.loaded());
}

TEST(SeatKeymap, CharactersWithoutAKeysym) {
    EXPECT_EQ(keysymForCharacter(U'€'), 0x20acu); // EuroSign, the legacy keysym
    EXPECT_EQ(keysymForCharacter(U'\r'), keysymForCharacter(U'\n'));
    EXPECT_EQ(keysymForCharacter(0x7f), 0u);
    EXPECT_EQ(keysymForCharacter(0xd800), 0u);
    EXPECT_EQ(keysymForCharacter(0x110000), 0u);
}

TEST(SeatKeymap, TheLeftOutCharactersNamedOnce) {
    EXPECT_EQ(notTypedText(U"éż日"), "Not typed: é ż 日 (not on the keyboard layout)");
}

} // namespace
} // namespace vantorello::wayland
