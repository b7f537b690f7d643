// The system the Windows tests run on, and the lookups typing makes on it: the key sequences
// checked in keystrokes_test.cpp hold for a US layout with the Western code pages.
#include <gtest/gtest.h>

#include "core/textcodec.h"
#include "platform/win32/keystrokes.h"
#include "testwindows.h"

using namespace vantorello;

TEST(Win32Layout, TheSystemIsTheUsLayoutWithTheWesternCodePages) {
    EXPECT_EQ(LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))), 0x0409);
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 437u);
}

TEST(Win32Layout, TheKnownUsValuesHold) {
    win32::KeyboardCalls calls;
    const win32::KeyboardLayout layout = calls.receivingLayout();
    EXPECT_EQ(calls.keyScan(L'a', layout), 0x41);
    EXPECT_EQ(calls.keyScan(L'B', layout), 0x142);
    EXPECT_EQ(calls.keyScan(L'~', layout), 0x1C0);
    EXPECT_EQ(calls.keyScan(L'\u20ac', layout), -1); // the euro sign has no key
    EXPECT_EQ(calls.oemKeyScan('a') & 0xFF, 0x1Eu);
    EXPECT_EQ(calls.scancodeForKey(VK_SHIFT), 0x2Au);
}

// The texts are Windows-1252 on every system and are looked up by their Unicode value; on
// this one, whose ANSI code page is 1252, that must be indistinguishable from the plain A
// calls on the byte.
TEST(Win32Layout, Windows1252LookupsEqualTheAnsiCallsOnAWesternSystem) {
    ASSERT_EQ(GetACP(), 1252u);
    win32::KeyboardCalls calls;
    const win32::KeyboardLayout layout = calls.receivingLayout();
    for (int c = 1; c < 0x100; ++c) {
        SCOPED_TRACE(c);
        const char ch = static_cast<char>(c);
        const auto wide = static_cast<wchar_t>(unicodeFromCp1252(static_cast<std::uint8_t>(c)));
        EXPECT_EQ(calls.keyScan(wide, layout), ::VkKeyScanA(ch));
        char in[2] = {ch, '\0'};
        char want[2] = {};
        ::CharToOemA(in, want);
        EXPECT_EQ(calls.oemCharacter(wide), want[0]);
    }
}
