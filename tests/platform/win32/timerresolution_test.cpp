// The request that keeps the raised timer resolution while the program's windows are hidden.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/win32/timerresolution.h"

using namespace vantorello;

namespace {

struct Asked {
    void* process = nullptr;
    int informationClass = -1;
    PROCESS_POWER_THROTTLING_STATE state{};
    std::uint32_t size = 0;
    int calls = 0;
} asked;

int recordingCall(void* process, int informationClass, void* information, std::uint32_t size) {
    ++asked.calls;
    asked.process = process;
    asked.informationClass = informationClass;
    asked.size = size;
    if (size == sizeof asked.state)
        asked.state = *static_cast<PROCESS_POWER_THROTTLING_STATE*>(information);
    return 1;
}

} // namespace

TEST(Win32TimerResolution, AsksForTheTimerResolutionNeverToBeIgnored) {
    asked = {};
    EXPECT_TRUE(win32::keepTimerResolutionWhenHidden(&recordingCall));
    EXPECT_EQ(asked.calls, 1);
    EXPECT_EQ(asked.process, ::GetCurrentProcess());
    EXPECT_EQ(asked.informationClass, static_cast<int>(ProcessPowerThrottling));
    ASSERT_EQ(asked.size, sizeof(PROCESS_POWER_THROTTLING_STATE));
    EXPECT_EQ(asked.state.Version, static_cast<ULONG>(PROCESS_POWER_THROTTLING_CURRENT_VERSION));
    // Under control and off: "ignore the timer resolution" is what the process declines.
    EXPECT_EQ(asked.state.ControlMask,
              static_cast<ULONG>(PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION));
    EXPECT_EQ(asked.state.StateMask, 0u);
}

// Where the system lacks the call or the request (wine, Windows 10), nothing breaks.
TEST(Win32TimerResolution, ASystemWithoutTheRequestIsNoFailure) {
    EXPECT_FALSE(win32::keepTimerResolutionWhenHidden(nullptr));
    const win32::SetProcessInformationCall system = win32::systemSetProcessInformation();
    if (system)
        win32::keepTimerResolutionWhenHidden(system); // wine answers ERROR_INVALID_FUNCTION
}
