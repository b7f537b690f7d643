// The keymap text as a client compiles it: every key types its character, keys keep their
// character while they are in use, and the text is a keymap every XKB compiler takes.
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include <map>
#include <memory>

#include "platform/wayland/keyboardmap.h"

namespace vantorello::wayland {
namespace {

// What a client makes of the text: the character each key code types.
std::map<std::uint32_t, char32_t> compiled(const std::string& text) {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    std::map<std::uint32_t, char32_t> keys;
    if (!keymap)
        return keys;
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap.get()),
                                                                 xkb_state_unref);
    for (std::uint32_t code = KeyboardMap::firstKeycode; code <= KeyboardMap::lastKeycode; ++code) {
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), code);
        if (sym == XKB_KEY_NoSymbol)
            continue;
        const std::uint32_t ch = xkb_keysym_to_utf32(sym);
        keys[code] = ch != 0 ? ch : 0xFFFFFFFF; // a key typing no character (none should)
    }
    return keys;
}

TEST(KeyboardMap, EveryKeyTypesItsCharacterWithoutModifiers) {
    KeyboardMap map;
    const std::u32string text = U"aZ09 ~!{}|\\\"'`café€żółw日本Ω🙂\u00a0\u00ff\u0100";
    std::map<std::uint32_t, char32_t> wanted;
    for (char32_t ch : text) {
        bool changed;
        const std::uint32_t key = map.keyFor(ch, changed);
        ASSERT_NE(key, 0u) << static_cast<unsigned>(ch);
        wanted[key] = ch;
    }
    const auto keys = compiled(map.text());
    ASSERT_FALSE(keys.empty()) << "the keymap does not compile:\n" << map.text();
    for (const auto& [key, ch] : wanted)
        EXPECT_EQ(keys.at(key), ch) << "key " << key;
}

TEST(KeyboardMap, AsciiAndEditingKeysNeedNoNewKeymap) {
    KeyboardMap map;
    const struct {
        char32_t ch;
        const char* keysym;
    } cases[] = {
        {U'\n', "Return"},   {U'\r', "Return"}, {U'\t', "Tab"}, {U'\b', "BackSpace"},
        {U'\x1b', "Escape"}, {U' ', "space"},   {U'A', "A"},    {U'~', "asciitilde"},
    };
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_string(context.get(), map.text().c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    ASSERT_TRUE(keymap);
    for (const auto& c : cases) {
        bool changed = true;
        const std::uint32_t key = map.keyFor(c.ch, changed);
        EXPECT_FALSE(changed) << static_cast<unsigned>(c.ch);
        const xkb_keysym_t* syms = nullptr;
        ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap.get(), key, 0, 0, &syms), 1);
        EXPECT_EQ(syms[0], xkb_keysym_from_name(c.keysym, XKB_KEYSYM_NO_FLAGS)) << c.keysym;
    }
}

TEST(KeyboardMap, CharactersWithoutAKeyAreRefused) {
    KeyboardMap map;
    for (const char32_t ch : {U'\0', U'\x01', U'\x1f', U'\x85', char32_t{0xD800}, char32_t{0xDFFF},
                              char32_t{0x110000}}) {
        bool changed = true;
        EXPECT_EQ(map.keyFor(ch, changed), 0u) << static_cast<unsigned>(ch);
        EXPECT_FALSE(changed);
    }
}

TEST(KeyboardMap, ANewCharacterChangesTheKeymapOnce) {
    KeyboardMap map;
    bool changed = false;
    const std::uint32_t first = map.keyFor(U'€', changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(map.keyFor(U'€', changed), first);
    EXPECT_FALSE(changed);
}

TEST(KeyboardMap, WhenFullTheLeastRecentlyTypedGivesWay) {
    KeyboardMap map;
    bool changed;
    std::map<char32_t, std::uint32_t> keyOf;
    // Fill every free key.
    char32_t ch = 0x4e00;
    for (;; ++ch) {
        const std::uint32_t key = map.keyFor(ch, changed);
        if (!keyOf.empty() && keyOf.count(ch) == 0 && key <= keyOf.begin()->second &&
            key == keyOf.at(0x4e00))
            break; // the first one's key came back: the map was full
        keyOf[ch] = key;
        ASSERT_LE(key, KeyboardMap::lastKeycode);
    }
    // The first was the least recently typed; the second is next, unless typed again.
    map.keyFor(0x4e01, changed);
    EXPECT_FALSE(changed);
    const std::uint32_t next = map.keyFor(ch + 1, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(next, keyOf.at(0x4e02));
    // ASCII keeps its keys whatever else comes.
    EXPECT_EQ(map.keyFor(U'a', changed), KeyboardMap::firstKeycode + (U'a' - 0x20));
    EXPECT_FALSE(changed);
    const auto keys = compiled(map.text());
    EXPECT_EQ(keys.at(next), ch + 1);
    EXPECT_EQ(keys.at(keyOf.at(0x4e01)), char32_t{0x4e01});
    EXPECT_EQ(keys.at(keyOf.at(0x4e00)), ch);
}

} // namespace
} // namespace vantorello::wayland
