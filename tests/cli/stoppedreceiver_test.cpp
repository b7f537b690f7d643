// A text typed by the real program into a receiver that stops reading for longer than the
// keys lent to characters without a key stay bound: the status line, and so --verbose, says
// how many may not have arrived, also after the run has ended.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/actionsets.h"
#include "theprogram.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/receiverprocess.h"

using namespace vantorello;
using namespace vantorello::testSupport;

TEST(StoppedReceiver, CharactersItDidNotReadInTimeAreCountedOnTheStatusLine) {
    QTemporaryDir dir;
    ReceiverProcess receiver(dir.path().toStdString());
    ASSERT_TRUE(receiver.ready()) << "no receiver";
    // Two of each three characters have no key on the US layout: ten on lent keys.
    const std::string text = "é€aé€bé€cé€dé€e";
    const std::string file = dir.filePath("text.vtl").toStdString();
    writeActionSet(file, {{1, "Write text", 300, 150, 0, text}});
    receiver.stop();
    Program p = startProgram({"--verbose", "--autostart", "--rounds", "1", file});
    ASSERT_GE(p.waitLine("Automation stopped after 1 round", 20000), 0) << p.errors();
    const int said = p.waitLine(
        "10 characters may not have arrived (the receiving window did not read them in time)",
        20000);
    receiver.resume();
    EXPECT_GE(said, 0);
    // The characters with a key of their own reach it, in order, when it reads again.
    std::string typed = receiver.typed(5, std::chrono::seconds(3));
    std::printf("the receiver has \"%s\"\n", typed.c_str());
    std::erase_if(typed, [](char c) { return (c & 0x80) != 0; });
    EXPECT_EQ(typed, "abcde");
}
