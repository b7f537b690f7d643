#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;

// The web address goes the same way as any other document: with no verb, no parameters and
// "c:\" as the working folder. A command run that way shows where it ran: its relative
// output file lands in that folder.
TEST(Win32Shell, ShellExecuteRunsTheDocumentsHandlerInTheGivenFolder) {
    Win32Desktop d;
    const char* out = "c:\\vantorello-shell-test.txt";
    DeleteFileA(out);
    const std::intptr_t result = d.ShellExecuteA(
        0, nullptr, "cmd.exe", "/c echo opened>vantorello-shell-test.txt", "c:\\", SW_SHOWNORMAL);
    EXPECT_GT(result, 32);
    bool found = false;
    for (int i = 0; i < 100 && !found; ++i) {
        std::ifstream in(out);
        std::string line;
        found = std::getline(in, line) && line.rfind("opened", 0) == 0;
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(found);
    DeleteFileA(out);
}

TEST(Win32Shell, AMissingDocumentIsReportedAsAnErrorCode) {
    Win32Desktop d;
    const std::intptr_t result =
        d.ShellExecuteA(0, nullptr, "c:\\no such folder\\none.vtl", nullptr, "c:\\", SW_SHOWNORMAL);
    EXPECT_LE(result, 32);
}
