// A desktop that never claimed its hot key still follows a layout switch: after setxkbmap de
// the key for "y" is the one labelled Z on a US keyboard. Runs on an X server of its own (it
// changes the layout).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "platform/x11/x11desktop.h"
#include "support/actionsets.h"
#include "support/receiverprocess.h"

using namespace vantorello;
using namespace std::chrono_literals;

namespace {

void setLayout(const char* layout) {
    const std::string command = std::string("setxkbmap ") + layout;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A receiver and a desktop that never claimed its hot key, on the US layout; the layout is
// US again afterwards.
struct LayoutSwitch : ::testing::Test {
    void SetUp() override {
        const std::string place = folder.path("receiver");
        ASSERT_EQ(mkdir(place.c_str(), 0700), 0);
        setLayout("us");
        receiver = std::make_unique<testSupport::ReceiverProcess>(place);
        ASSERT_TRUE(receiver->ready()) << "no receiver";
        desktop = std::make_unique<X11Desktop>();
        ASSERT_TRUE(desktop->ok()) << desktop->error();
    }
    void TearDown() override {
        desktop.reset();
        receiver.reset();
        setLayout("us");
    }

    const testSupport::Scratch folder;
    std::unique_ptr<testSupport::ReceiverProcess> receiver;
    std::unique_ptr<X11Desktop> desktop;
};

} // namespace

TEST_F(LayoutSwitch, TypingFollowsTheNewLayoutWithoutAHotKey) {
    desktop->beginText();
    desktop->typeCharacter(U'y');
    desktop->endText();
    EXPECT_EQ(receiver->typed(1, 5s), "y");
    setLayout("de");
    // As the program does: its events are read once the connection has something.
    pollfd connection{desktop->eventSource(), POLLIN, 0};
    poll(&connection, 1, 1000);
    desktop->pumpEvents();
    desktop->beginText();
    desktop->typeCharacter(U'y');
    desktop->endText();
    EXPECT_EQ(receiver->typed(2, 5s), "yy");
}

// A switch between two characters of one text, before the program has read any event
// since: the characters after it are looked up in the new layout, not typed with the keys
// of the old one (where the German "y" is the US "z").
TEST_F(LayoutSwitch, ASwitchInTheMiddleOfATextRestartsTheLookup) {
    desktop->beginText();
    desktop->typeCharacter(U'y');
    EXPECT_EQ(receiver->typed(1, 5s), "y");
    setLayout("de");
    // The window's own work between two characters, and no event read meanwhile.
    std::this_thread::sleep_for(50ms);
    desktop->typeCharacter(U'y');
    desktop->typeCharacter(U'z');
    desktop->endText();
    EXPECT_EQ(receiver->typed(3, 5s), "yyz");
}
