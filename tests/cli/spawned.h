// The real program started with the standard descriptors and the environment a test sets
// up itself: closed, a pipe of the test's own, a full device.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace vantorello::testSupport {

inline constexpr int inherit = -2;
inline constexpr int closed = -1;

struct Launch {
    std::vector<std::string> arguments;             // after the program name, as bytes
    int in = inherit, out = inherit, err = inherit; // a descriptor to pass, closed or inherit
    std::vector<std::string> unset;                 // environment variables taken away
};

class Spawned {
  public:
    explicit Spawned(const Launch& launch);
    // Ends the program (SIGKILL) if it still runs.
    ~Spawned();
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

    pid_t pid() const { return m_pid; }
    // The exit status as waitpid gives it, or -1 when the program has not ended within ms.
    int wait(int ms);
    bool ended() const { return m_ended; }
    // Where the program's descriptor leads ("/dev/null", "pipe:[...]", "socket:[...]").
    std::string descriptor(int fd) const;

  private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

// What arrives on the descriptor within ms, reading until it ends or the time is up.
std::string readFor(int fd, int ms);

} // namespace vantorello::testSupport
