#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/x11/x11desktop.h"

using namespace vantorello;
namespace fs = std::filesystem;

// A stand-in opener first on PATH records its arguments, one a line.
TEST(X11Shell, TheAddressIsOneArgumentOfTheOpenerAndNoShellSeesIt) {
    const fs::path dir =
        fs::temp_directory_path() / ("vantorello-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path record = dir / "args";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << record
               << ".tmp\nmv " << record << ".tmp " << record << "\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string path = dir.string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);

    X11Desktop d;
    const char* address = "https://vantorello.example/a b;touch pwned";
    EXPECT_TRUE(d.openaddress(address));
    for (int i = 0; i < 100 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(record);
    std::string line, all;
    int lines = 0;
    while (std::getline(in, line))
        all = line, ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(all, address);
    EXPECT_FALSE(fs::exists("pwned"));
    fs::remove_all(dir);
}

TEST(X11Shell, NoAddressOrNoOpenerIsReported) {
    X11Desktop d;
    EXPECT_FALSE(d.openaddress(""));
    const std::string path = std::getenv("PATH");
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(d.openaddress("https://vantorello.example/"));
    setenv("PATH", path.c_str(), 1);
}
