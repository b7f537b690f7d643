#include "timerresolution.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vantorello::win32 {

SetProcessInformationCall systemSetProcessInformation() {
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    if (!kernel)
        return nullptr;
    // The call's own type differs only in its enum and BOOL, which are ints.
    return reinterpret_cast<SetProcessInformationCall>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "SetProcessInformation")));
}

bool keepTimerResolutionWhenHidden(SetProcessInformationCall call) {
    if (!call)
        return false;
    PROCESS_POWER_THROTTLING_STATE state{};
    state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    // The flag under control and cleared: the process's timer requests are never ignored.
    state.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
    state.StateMask = 0;
    return call(::GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state) != 0;
}

} // namespace vantorello::win32
