// Whether a process of this machine is stopped (by a signal, or in a debugger), as the
// kernel tells in /proc.
#pragma once

#include <sys/types.h>

namespace vantorello {

// False for a process that runs or sleeps, and for one that cannot be looked at.
bool processStopped(pid_t pid);

} // namespace vantorello
