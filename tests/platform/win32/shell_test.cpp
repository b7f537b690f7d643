#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/win32/win32desktop.h"
#include "testwindows.h"

using namespace vantorello;

namespace {
bool fileHolds(const char* path, const std::string& start) {
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(path);
        std::string line;
        if (std::getline(in, line) && line.rfind(start, 0) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
} // namespace

// An address goes the way of any other document: the shell starts its handler. A batch
// file shows that it was: its handler runs it, and it writes a file.
TEST(Win32Shell, TheAddressIsOpenedByItsHandler) {
    Win32Desktop d;
    const char* script = "c:\\vantorello-shell-test.bat";
    const char* out = "c:\\vantorello-shell-test.txt";
    DeleteFileA(out);
    {
        std::ofstream bat(script);
        bat << "@echo opened>" << out << "\r\n";
    }
    EXPECT_TRUE(d.openAddress(script));
    EXPECT_TRUE(fileHolds(out, "opened"));
    DeleteFileA(out);
    DeleteFileA(script);
}

TEST(Win32Shell, AMissingDocumentOrNoAddressIsReported) {
    Win32Desktop d;
    EXPECT_FALSE(d.openAddress("c:\\no such folder\\none.vtl"));
    EXPECT_FALSE(d.openAddress(""));
    EXPECT_FALSE(d.openAddress("c:\\\xFF broken UTF-8"));
}
