// When a capture of the next press lets its grab go: the rules both Linux desktops share.
#include <gtest/gtest.h>

#include "platform/presscapture.h"

using vantorello::PressCapture;

TEST(PressCapture, EndedWhileArmedItLetsGoAtOnce) {
    PressCapture capture;
    EXPECT_FALSE(capture.end()) << "nothing to let go before it is armed";
    capture.arm();
    EXPECT_TRUE(capture.armed());
    EXPECT_TRUE(capture.end());
    EXPECT_FALSE(capture.active());
    EXPECT_FALSE(capture.end());
}

TEST(PressCapture, EndedRightAfterThePressItLetsGoAtThatButtonsRelease) {
    PressCapture capture;
    capture.arm();
    capture.pressed(1);
    EXPECT_FALSE(capture.armed());
    EXPECT_FALSE(capture.end()) << "the release would reach the window below";
    EXPECT_TRUE(capture.active());
    EXPECT_FALSE(capture.released(3)) << "another button's release";
    EXPECT_TRUE(capture.active());
    EXPECT_TRUE(capture.released(1));
    EXPECT_FALSE(capture.active());
    EXPECT_FALSE(capture.released(1));
}

TEST(PressCapture, KeptAfterThePressItTakesTheNextOneAndStartsAfresh) {
    PressCapture capture;
    capture.arm();
    capture.pressed(1);
    EXPECT_FALSE(capture.released(1));
    EXPECT_TRUE(capture.armed());
    capture.pressed(3);
    EXPECT_FALSE(capture.released(1)) << "the first press's button";
    EXPECT_FALSE(capture.armed());
    EXPECT_FALSE(capture.end());
    EXPECT_TRUE(capture.released(3));
    // A new capture forgets the old one's request to end.
    capture.arm();
    capture.pressed(2);
    EXPECT_FALSE(capture.released(2));
    EXPECT_TRUE(capture.armed());
}
