#include <gtest/gtest.h>

#include "core/typing.h"
#include "support/recordingdesktop.h"

using namespace vantorello;
using testsupport::RecordingDesktop;
using Calls = std::vector<std::string>;

TEST(Typing, LowerAThenCapitalBOnAUsLayout) {
    RecordingDesktop d;
    typetext(d, "aB");
    EXPECT_EQ(d.effects(), (Calls{
                               "begintyping",
                               "keybd_event 65 30 0", // A down, scan 0x1E
                               "keybd_event 65 30 2", // A up
                               "Sleep 10",
                               "keybd_event 16 42 0", // Shift down, scan 0x2A
                               "keybd_event 66 48 0", // B down, scan 0x30
                               "keybd_event 16 42 2", // Shift up before the key
                               "keybd_event 66 48 2",
                               "Sleep 10",
                               "endtyping",
                           }));
}

TEST(Typing, LooksTheKeyUpThroughTheOemCodePage) {
    RecordingDesktop d;
    typechar(d, U'!');
    EXPECT_EQ(d.calls, (Calls{"VkKeyScanA 33", "CharToOemA 33", "OemKeyScan 33",
                              "MapVirtualKeyA 16 0", "keybd_event 16 42 0",
                              "keybd_event 49 2 0", "keybd_event 16 42 2",
                              "keybd_event 49 2 2"}));
}

TEST(Typing, BlankIsTheSpaceKey) {
    RecordingDesktop d;
    typechar(d, U' ');
    EXPECT_EQ(d.effects(), (Calls{"keybd_event 32 57 0", "keybd_event 32 57 2"}));
}

TEST(Typing, EmptyTextSendsNothing) {
    RecordingDesktop d;
    typetext(d, "");
    EXPECT_TRUE(d.calls.empty());
}

TEST(Typing, CharactersWithoutAKeyGoTheOtherWayAndKeepTheirPause) {
    RecordingDesktop d;
    typetext(d, "é€ż日");
    EXPECT_EQ(d.effects(), (Calls{"begintyping", "typeunicode 233", "Sleep 10", "typeunicode 8364",
                                  "Sleep 10", "typeunicode 380", "Sleep 10", "typeunicode 26085",
                                  "Sleep 10", "endtyping"}));
    for (const auto& c : d.calls)
        EXPECT_EQ(c.find("keybd_event 255"), std::string::npos) << c;
}

// A layout whose key for '@' needs AltGr (Ctrl+Alt): Shift alone would type the wrong key.
class AltGrDesktop : public RecordingDesktop {
  public:
    std::int16_t VkKeyScanA(char ch) override {
        if (ch == '@')
            return 0x0651;
        return RecordingDesktop::VkKeyScanA(ch);
    }
};

TEST(Typing, CharactersThatNeedAltGrGoTheOtherWay) {
    AltGrDesktop d;
    typechar(d, U'@');
    EXPECT_EQ(d.effects(), (Calls{"typeunicode 64"}));
}
