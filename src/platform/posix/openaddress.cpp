#include "openaddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace vantorello {

bool openWithXdgOpen(const std::string& address) {
    if (address.empty())
        return false;
    char opener[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0)
        return false;
    // Without a browser xdg-open says so at once ("no method available", status 3); with
    // one it may stay until the browser ends. So it is waited for a second at most, and
    // after that reaped in the background so no zombie is left.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace vantorello
