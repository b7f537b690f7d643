#include <gtest/gtest.h>

#include "core/typing.h"
#include "support/recordingdesktop.h"

using namespace vantorello;
using testSupport::RecordingDesktop;
using Calls = std::vector<std::string>;

TEST(Typing, EachCharacterThenItsPauseInsideOneText) {
    RecordingDesktop d;
    typeText(d, "aB");
    EXPECT_EQ(d.calls, (Calls{"beginText", "typeCharacter 97", "pause 10", "typeCharacter 66",
                              "pause 10", "endText"}));
}

TEST(Typing, EmptyTextSendsNothing) {
    RecordingDesktop d;
    typeText(d, "");
    EXPECT_TRUE(d.calls.empty());
}

// The desktop gets code points, whatever their UTF-8 length; a byte that is no UTF-8 stays
// the Windows-1252 character it stands for in a file of that encoding.
TEST(Typing, TheTextIsDecodedIntoCodePoints) {
    const struct {
        const char* text;
        std::vector<std::uint32_t> characters;
    } cases[] = {
        {"\t \r\n\b", {9, 32, 13, 10, 8}},
        {"é€ż日", {233, 8364, 380, 26085}},
        {"x\xF0\x9F\x98\x80y", {120, 0x1F600, 121}},
        {"caf\xE9", {99, 97, 102, 233}},
        {"\x80", {8364}},
    };
    for (const auto& c : cases) {
        RecordingDesktop d;
        typeText(d, c.text);
        Calls expected{"beginText"};
        for (std::uint32_t ch : c.characters) {
            expected.push_back("typeCharacter " + std::to_string(ch));
            expected.push_back("pause 10");
        }
        expected.push_back("endText");
        EXPECT_EQ(d.calls, expected) << c.text;
    }
}
