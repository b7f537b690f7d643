// A text typed one step at a time: the same calls as all at once, a character the desktop is
// not ready for waits in pauses, and a text given up part-way types nothing more.
#include <gtest/gtest.h>

#include "core/textinprogress.h"
#include "core/typing.h"
#include "support/recordingdesktop.h"

using namespace vantorello;
using testSupport::RecordingDesktop;
using Calls = std::vector<std::string>;

namespace {
// Not ready for the character until it has been asked a number of times.
class BusyDesktop : public RecordingDesktop {
  public:
    char32_t busyFor = 0;
    int refusals = 0;
    bool readyFor(char32_t character) override {
        if (character == busyFor && refusals > 0) {
            --refusals;
            return false;
        }
        return true;
    }
};
} // namespace

TEST(TextInProgress, StepByStepItMakesTheCallsOfTheWholeText) {
    for (const char* text : {"", "a", "aB é日\t"}) {
        RecordingDesktop whole, stepped;
        typeText(whole, text);
        TextInProgress t(stepped, text);
        int steps = 0;
        while (!t.finished()) {
            t.step();
            ++steps;
        }
        EXPECT_EQ(stepped.calls, whole.calls) << text;
        EXPECT_EQ(steps, static_cast<int>(whole.counts.characters)) << text;
    }
}

TEST(TextInProgress, ACharacterTheDesktopIsNotReadyForWaitsInPauses) {
    BusyDesktop d;
    d.busyFor = U'日';
    d.refusals = 2;
    typeText(d, "a日b");
    EXPECT_EQ(d.calls, (Calls{"beginText", "typeCharacter 97", "pause 10", "pause 10", "pause 10",
                              "typeCharacter 26085", "pause 10", "typeCharacter 98", "pause 10",
                              "endText"}));
}

TEST(TextInProgress, GivenUpPartWayItEndsTheTextOnceAndTypesNoMore) {
    RecordingDesktop d;
    {
        TextInProgress t(d, "abc");
        t.step();
        t.abandon();
        EXPECT_TRUE(t.finished());
        t.step();
        t.abandon();
    }
    EXPECT_EQ(d.calls, (Calls{"beginText", "typeCharacter 97", "pause 10", "endText"}));
    RecordingDesktop left;
    { TextInProgress t(left, "xy"); } // gone before its first character
    EXPECT_EQ(left.calls, (Calls{"beginText", "endText"}));
}
