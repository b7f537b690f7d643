/*
 * Checks the layout of a status log line: milliseconds become seconds with three decimals, padded
 * on the left to seven characters, then the text and a newline.
 */
#include <gtest/gtest.h>

#include "mainwindow/statuslog.h"

using namespace vantorello;

TEST(StatusLog, LinesCarryTheSecondsToTheMillisecond) {
    using std::chrono::milliseconds;
    EXPECT_EQ(statusLine(milliseconds(0), "Automation started"), "  0.000 s  Automation started\n");
    EXPECT_EQ(statusLine(milliseconds(1000), "Doing action :  1 : Left Click"),
              "  1.000 s  Doing action :  1 : Left Click\n");
    EXPECT_EQ(statusLine(milliseconds(12345), ""), " 12.345 s  \n");
    // Eight characters here: a longer time widens the line and loses no digit.
    EXPECT_EQ(statusLine(milliseconds(1234567), "x"), "1234.567 s  x\n");
}
