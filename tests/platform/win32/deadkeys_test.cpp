// Dead keys: on the layouts that have them a key such as ^ types nothing by itself and
// joins the next character ("^a" would arrive as "â"), so a character whose key is dead goes
// as Unicode. Stand-in German, French and US-International layouts, as Windows describes
// them, and the layout asked for is the receiving window's.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "recordingkeyboard.h"

using namespace vantorello;
using Calls = std::vector<std::string>;

namespace {

struct LayoutKey {
    std::int16_t keyScan; // VkKeyScanEx's answer: the virtual key, 0x100 Shift, 0x600 AltGr
    bool dead;
};

// A layout of a window in another program: keys looked up anywhere else are an error.
class StandInLayout : public testSupport::RecordingKeyboard {
  public:
    StandInLayout(std::uintptr_t id, std::map<wchar_t, LayoutKey> keys)
        : m_layout(reinterpret_cast<win32::KeyboardLayout>(id)), m_keys(std::move(keys)) {}
    win32::KeyboardLayout receivingLayout() override { return m_layout; }
    std::int16_t keyScan(wchar_t character, win32::KeyboardLayout layout) override {
        EXPECT_EQ(layout, m_layout) << "looked up in another layout";
        const auto found = m_keys.find(character);
        return found == m_keys.end() ? std::int16_t{-1} : found->second.keyScan;
    }
    bool deadKey(std::uint8_t vk, bool shift, win32::KeyboardLayout layout) override {
        EXPECT_EQ(layout, m_layout) << "looked up in another layout";
        for (const auto& [character, key] : m_keys)
            if ((key.keyScan & 0xFF) == vk && ((key.keyScan & 0x100) != 0) == shift &&
                (key.keyScan & 0x600) == 0)
                return key.dead;
        return false;
    }

  private:
    win32::KeyboardLayout m_layout;
    std::map<wchar_t, LayoutKey> m_keys;
};

// What the keys of the three layouts give, as their Windows layouts have them.
StandInLayout german() {
    return StandInLayout(0x04070407, {{L'^', {VK_OEM_5, true}},
                                      {L'°', {0x100 | VK_OEM_5, false}},
                                      {L'´', {VK_OEM_6, true}},
                                      {L'`', {0x100 | VK_OEM_6, true}},
                                      {L'~', {0x600 | VK_OEM_PLUS, false}},
                                      {L'a', {'A', false}},
                                      {L'e', {'E', false}},
                                      {L'A', {0x100 | 'A', false}}});
}
StandInLayout french() {
    return StandInLayout(0x040C040C, {{L'^', {VK_OEM_6, true}},
                                      {L'¨', {0x100 | VK_OEM_6, true}},
                                      {L'~', {0x600 | '2', true}},
                                      {L'`', {0x600 | '7', true}},
                                      {L'$', {VK_OEM_1, false}},
                                      {L'a', {'Q', false}},
                                      {L'e', {'E', false}}});
}
StandInLayout usInternational() {
    return StandInLayout(0xF0010409, {{L'`', {VK_OEM_3, true}},
                                      {L'~', {0x100 | VK_OEM_3, true}},
                                      {L'\'', {VK_OEM_7, true}},
                                      {L'"', {0x100 | VK_OEM_7, true}},
                                      {L'^', {0x100 | '6', true}},
                                      {L'6', {'6', false}},
                                      {L'´', {0x600 | VK_OEM_7, false}},
                                      {L'a', {'A', false}},
                                      {L'e', {'E', false}}});
}

Calls typed(StandInLayout layout, const std::u32string& text) {
    for (const char32_t c : text)
        EXPECT_TRUE(win32::typeCharacter(layout, c));
    return layout.sent;
}

std::string unicode(char32_t c) {
    return "unicode " + std::to_string(static_cast<std::uint32_t>(c));
}

} // namespace

TEST(Win32DeadKeys, EachDeadCharacterGoesAsItself) {
    const struct {
        const char* name;
        StandInLayout (*layout)();
        std::u32string dead;
    } layouts[] = {
        {"German", german, U"^´`"},
        {"French", french, U"^¨~`"},
        {"US-International", usInternational, U"`~'\"^"},
    };
    for (const auto& l : layouts)
        for (const char32_t c : l.dead)
            EXPECT_EQ(typed(l.layout(), std::u32string{c}), Calls{unicode(c)})
                << l.name << " " << static_cast<std::uint32_t>(c);
}

// Followed by a letter, the dead character and the letter each arrive as they are; the
// letter through its own key.
TEST(Win32DeadKeys, TheNextLetterStaysItself) {
    const Calls german_ = typed(german(), U"^a");
    EXPECT_EQ(german_, (Calls{unicode(U'^'), "key 65 30 down", "key 65 30 up"}));
    const Calls french_ = typed(french(), U"¨e");
    EXPECT_EQ(french_, (Calls{unicode(U'¨'), "key 69 18 down", "key 69 18 up"}));
    const Calls us = typed(usInternational(), U"\"e");
    EXPECT_EQ(us, (Calls{unicode(U'"'), "key 69 18 down", "key 69 18 up"}));
}

// A key that is dead at one level only types its other level as usual: on German, ° is
// Shift with the dead ^ key; on US-International the 6 under the dead ^.
TEST(Win32DeadKeys, TheOtherLevelOfADeadKeyIsAKeyAsUsual) {
    const std::string shift = "key 16 42 ";
    const Calls degree = typed(german(), U"°");
    ASSERT_EQ(degree.size(), 4u);
    EXPECT_EQ(degree[0], shift + "down");
    EXPECT_EQ(degree[1].substr(0, 8), "key " + std::to_string(VK_OEM_5) + " ");
    EXPECT_EQ(typed(usInternational(), U"6"), (Calls{"key 54 7 down", "key 54 7 up"}));
}

// Wine's US layout, like Windows', has no dead key: every printable ASCII character is
// still typed through its key.
TEST(Win32DeadKeys, TheUsLayoutHasNone) {
    win32::KeyboardCalls user32;
    const win32::KeyboardLayout layout = user32.receivingLayout();
    for (int c = 0x20; c < 0x7F; ++c) {
        const std::int16_t keyScan = user32.keyScan(static_cast<wchar_t>(c), layout);
        ASSERT_NE(keyScan, -1) << c;
        EXPECT_FALSE(user32.deadKey(static_cast<std::uint8_t>(keyScan & 0xFF),
                                    (keyScan & 0x100) != 0, layout))
            << c;
    }
}
