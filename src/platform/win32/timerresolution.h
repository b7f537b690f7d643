// Windows 11 lets a process's raised timer resolution lapse while none of its windows is
// visible, unless the process opts out: without that, a text typed while the program's
// window is hidden or covered waits 15.6 ms after each character instead of 10.
#pragma once

#include <cstdint>

namespace vantorello::win32 {

// SetProcessInformation's shape, so that a test can stand in for it; nullptr where the
// system has no such call.
using SetProcessInformationCall = int (*)(void* process, int informationClass, void* information,
                                          std::uint32_t size);

// The system's own SetProcessInformation, looked up at run time (wine and older Windows
// may lack it); nullptr when it is missing.
SetProcessInformationCall systemSetProcessInformation();

// Asks that the timer resolution this process raises stays raised whatever its windows
// show; false where the system does not know the request (before Windows 11).
bool keepTimerResolutionWhenHidden(SetProcessInformationCall call);

} // namespace vantorello::win32
