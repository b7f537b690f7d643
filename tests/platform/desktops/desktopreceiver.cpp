#include <gtest/gtest.h>

#include "desktopreceiver.h"

#include <cstdio>

namespace vantorello::desktoptest {

std::unique_ptr<ChildProcess> startReceiverWindow(bool fullScreen) {
    std::vector<std::string> arguments{VANTORELLO_RECEIVER, "receiver", "#ff00ff"};
    if (fullScreen)
        arguments.emplace_back("--fullscreen");
    auto receiver = std::make_unique<ChildProcess>(
        arguments, std::vector<std::string>{"QT_QPA_PLATFORM=wayland"});
    if (!receiver->started() || receiver->waitLine("ready") < 0 ||
        receiver->waitLine("focus in") < 0)
        return nullptr;
    return receiver;
}

std::string keyLine(char32_t character) {
    char line[32];
    std::snprintf(line, sizeof line, "key U+%04X", static_cast<unsigned>(character));
    return line;
}

bool endsWith(const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

::testing::AssertionResult
receivedClicks(ChildProcess& receiver, const std::vector<std::string>& wanted, std::size_t& from) {
    for (const std::string& want : wanted) {
        const int at = receiver.waitLine(
            [](const std::string& l) {
                return l.rfind("press", 0) == 0 || l.rfind("release", 0) == 0;
            },
            patience, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "no " << want;
        const std::string& got = receiver.lines()[static_cast<std::size_t>(at)];
        if (got != want)
            return ::testing::AssertionFailure() << "got " << got << " for " << want;
        from = static_cast<std::size_t>(at) + 1;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult receivedText(ChildProcess& receiver, const std::u32string& text,
                                        std::size_t& from) {
    for (const char32_t character : text) {
        const int at = receiver.waitLine(
            [](const std::string& l) { return l.rfind("key U+", 0) == 0; }, patience, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "typing stopped before " << keyLine(character);
        const std::string& got = receiver.lines()[static_cast<std::size_t>(at)];
        if (got != keyLine(character))
            return ::testing::AssertionFailure() << "got " << got << " for " << keyLine(character);
        from = static_cast<std::size_t>(at) + 1;
    }
    return ::testing::AssertionSuccess();
}

} // namespace vantorello::desktoptest
