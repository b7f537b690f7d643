/*
 * Checks what openAddress passes to the opener program, and that it returns false without an
 * address or without an opener in PATH.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/x11/x11desktop.h"
#include "support/standinopener.h"

using namespace vantorello;
namespace fs = std::filesystem;

TEST(X11Shell, TheAddressIsOneArgumentOfTheOpenerAndNoShellSeesIt) {
    testSupport::StandInOpener opener;
    X11Desktop d;
    const char* address = "https://vantorello.example/a b;touch pwned";
    EXPECT_TRUE(d.openAddress(address));
    EXPECT_EQ(opener.arguments(), (std::vector<std::string>{"1", address}));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(X11Shell, NoAddressOrNoOpenerIsReported) {
    X11Desktop d;
    EXPECT_FALSE(d.openAddress(""));
    // Copied before setenv, which may invalidate getenv's pointer; PATH is process-wide, so it is
    // put back for later tests.
    const std::string path = std::getenv("PATH");
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(d.openAddress("https://vantorello.example/"));
    setenv("PATH", path.c_str(), 1);
}
