// The recording double answers the layout lookups from uslayout.h; user32 on a US layout
// must give the same answers, or the core's tests would prove the wrong key sequences.
#include <gtest/gtest.h>

#include "platform/uslayout.h"
#include "platform/win32/win32desktop.h"
#include "support/recordingdesktop.h"
#include "testwindows.h"

using namespace vantorello;

namespace {

std::string shown(int c) {
    if (c >= 0x21 && c < 0x7F)
        return std::string("'") + static_cast<char>(c) + "'";
    return "code " + std::to_string(c);
}

} // namespace

TEST(Win32Layout, TheSystemIsTheUsLayoutWithTheWesternCodePages) {
    EXPECT_EQ(LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))), 0x0409);
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 437u);
}

TEST(Win32Layout, TheKnownUsValuesHold) {
    Win32Desktop d;
    EXPECT_EQ(d.VkKeyScanA('a'), 0x41);
    EXPECT_EQ(d.VkKeyScanA('B'), 0x142);
    EXPECT_EQ(d.VkKeyScanA('~'), 0x1C0);
    EXPECT_EQ(d.VkKeyScanA('\x80'), -1); // the euro sign has no key
    EXPECT_EQ(d.OemKeyScan('a') & 0xFF, 0x1Eu);
    EXPECT_EQ(d.MapVirtualKeyA(16, 0), 0x2Au);
}

// Every character a text line can hold on this layout. Control characters are left out:
// wine derives them from the X keyboard and gives tab, return and backspace no OEM scan
// code, where Windows' own tables have them.
TEST(Win32Layout, User32AgreesWithTheRecordingDoubleOnPrintableAscii) {
    Win32Desktop real;
    testsupport::RecordingDesktop table;
    EXPECT_EQ(real.MapVirtualKeyA(16, 0), table.MapVirtualKeyA(16, 0));
    for (int c = 0x20; c < 0x7F; ++c) {
        SCOPED_TRACE(shown(c));
        const char ch = static_cast<char>(c);
        EXPECT_EQ(real.VkKeyScanA(ch), table.VkKeyScanA(ch));
        char oem = 0;
        ASSERT_TRUE(real.CharToOemA(&ch, &oem));
        EXPECT_EQ(oem, ch);
        const auto o = static_cast<std::uint8_t>(oem);
        EXPECT_EQ(real.OemKeyScan(o) & 0xFF, table.OemKeyScan(o) & 0xFF);
        EXPECT_EQ(real.OemKeyScan(o), table.OemKeyScan(o)); // the Shift state above it too
    }
}

TEST(Win32Layout, CharactersBeyondAsciiHaveNoKeyOnTheUsLayout) {
    Win32Desktop real;
    testsupport::RecordingDesktop table;
    for (int c = 0x80; c < 0x100; ++c) {
        SCOPED_TRACE(shown(c));
        const char ch = static_cast<char>(c);
        EXPECT_EQ(real.VkKeyScanA(ch), table.VkKeyScanA(ch));
    }
}

// The backend reads bytes as Windows-1252 on every system; on this one, whose ANSI code
// page is 1252, that must be indistinguishable from the plain A calls.
TEST(Win32Layout, Windows1252LookupsEqualTheAnsiCallsOnAWesternSystem) {
    ASSERT_EQ(GetACP(), 1252u);
    Win32Desktop d;
    for (int c = 1; c < 0x100; ++c) {
        SCOPED_TRACE(shown(c));
        const char ch = static_cast<char>(c);
        EXPECT_EQ(d.VkKeyScanA(ch), ::VkKeyScanA(ch));
        char in[2] = {ch, '\0'};
        char want[2] = {};
        ::CharToOemA(in, want);
        char got = 0;
        d.CharToOemA(&ch, &got);
        EXPECT_EQ(got, want[0]);
    }
}
