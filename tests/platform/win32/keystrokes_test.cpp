// The key sequences typing sends, with user32's own answers under wine (a US layout) and the
// key events written down instead of sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/textcodec.h"
#include "recordingkeyboard.h"
#include "testwindows.h"
#include "uskeys.h"

using namespace vantorello;
using Calls = std::vector<std::string>;
using testSupport::RecordingKeyboard;

namespace {

Calls typed(RecordingKeyboard& calls, char32_t character) {
    EXPECT_TRUE(win32::typeCharacter(calls, character));
    return calls.sent;
}

Calls typed(char32_t character) {
    RecordingKeyboard calls;
    return typed(calls, character);
}

// A layout whose key for '@' needs AltGr (Ctrl+Alt): Shift alone would type the wrong key.
class AltGrKeyboard : public RecordingKeyboard {
  public:
    std::int16_t keyScan(wchar_t character, win32::KeyboardLayout layout) override {
        return character == L'@' ? std::int16_t{0x0651}
                                 : RecordingKeyboard::keyScan(character, layout);
    }
};

} // namespace

TEST(Win32Keystrokes, KeysAndShiftAsTheLayoutHasThem) {
    const struct {
        char32_t character;
        Calls sent;
    } cases[] = {
        {U'a', {"key 65 30 down", "key 65 30 up"}},
        // Shift goes up before the key.
        {U'B', {"key 16 42 down", "key 66 48 down", "key 16 42 up", "key 66 48 up"}},
        {U'!', {"key 16 42 down", "key 49 2 down", "key 16 42 up", "key 49 2 up"}},
        {U' ', {"key 32 57 down", "key 32 57 up"}},
        {U'~', {"key 16 42 down", "key 192 41 down", "key 16 42 up", "key 192 41 up"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typed(c.character), c.sent) << static_cast<unsigned>(c.character);
}

TEST(Win32Keystrokes, CharactersWithoutAKeyGoAsUnicode) {
    for (const char32_t c : {U'é', U'€', U'ż', U'日', U'\U0001F600'})
        EXPECT_EQ(typed(c), Calls{"unicode " + std::to_string(static_cast<std::uint32_t>(c))});
}

TEST(Win32Keystrokes, CharactersThatNeedAltGrGoAsUnicode) {
    AltGrKeyboard calls;
    EXPECT_EQ(typed(calls, U'@'), Calls{"unicode 64"});
}

// Every printable ASCII character goes through the key a US Windows has for it.
TEST(Win32Keystrokes, PrintableAsciiTakesTheUsKeys) {
    for (int c = 0x20; c < 0x7F; ++c) {
        SCOPED_TRACE(c);
        const auto key = testSupport::usKeys::keyFor(static_cast<char>(c));
        ASSERT_TRUE(key);
        const std::string down =
            "key " + std::to_string(key->vk) + " " + std::to_string(key->scan) + " down";
        const std::string up =
            "key " + std::to_string(key->vk) + " " + std::to_string(key->scan) + " up";
        const std::string shift =
            std::to_string(VK_SHIFT) + " " + std::to_string(testSupport::usKeys::shiftScan);
        if (key->shift)
            EXPECT_EQ(typed(static_cast<char32_t>(c)),
                      (Calls{"key " + shift + " down", down, "key " + shift + " up", up}));
        else
            EXPECT_EQ(typed(static_cast<char32_t>(c)), (Calls{down, up}));
    }
}

// The Windows-1252 characters beyond ASCII have no key on the US layout.
TEST(Win32Keystrokes, Windows1252BeyondAsciiGoesAsUnicode) {
    for (int code = 0x80; code < 0x100; ++code) {
        const char32_t c = unicodeFromCp1252(static_cast<std::uint8_t>(code));
        EXPECT_EQ(typed(c), Calls{"unicode " + std::to_string(static_cast<std::uint32_t>(c))})
            << code;
    }
}
