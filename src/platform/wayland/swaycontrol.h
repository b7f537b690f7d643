// What only sway's IPC can do for a client: a global key that the compositor reports back,
// and keeping a window floating above the tiled ones on every workspace.
#pragma once

#include <cstdint>
#include <string>

#include "swayipc.h"

namespace vantorello::wayland {

class SwayControl {
  public:
    SwayControl() = default;
    ~SwayControl();
    SwayControl(const SwayControl&) = delete;
    SwayControl& operator=(const SwayControl&) = delete;

    // False when the socket cannot be reached (not sway, or sway is gone).
    bool open(const std::string& socket);
    bool available() const { return commands_.isopen(); }

    // Binds F6 to a no-op tagged for this process and listens for it; false when the
    // user's configuration binds F6 itself or sway refuses.
    bool bindhotkey();
    void unbindhotkey();
    // The events connection while the key is bound, -1 otherwise.
    int eventsource() const { return events_.fd(); }
    // Reads what has arrived; the number of presses of the key among it.
    int takehotkeypresses();

    // Floating and sticky for the process's focused window (its first window when none is
    // focused); back to what it was before for false.
    bool setstayontop(bool ontop, long long pid);

  private:
    SwayIpc commands_;
    SwayIpc events_;
    std::string socket_;
    std::string tag_;
    bool bound_ = false;
    long long window_ = -1;
    bool wasfloating_ = false;
};

// The pieces above that read sway's answers, on their own for the tests.
namespace sway {

// Whether a configuration's text binds plain F6 in the default mode.
bool configbindsf6(const std::string& config);

struct WindowFound {
    long long id = -1;
    bool floating = false;
};
// The window of that process in a GET_TREE answer: the focused one, else the first.
WindowFound findwindow(const std::string& tree, long long pid);

// Whether a RUN_COMMAND answer reports every command done.
bool commandsucceeded(const std::string& answer);

// Whether a SUBSCRIBE answer reports the subscription made.
bool subscribed(const std::string& answer);

// Whether a binding event is the run of that command.
bool isbindingrun(const std::string& event, const std::string& command);

} // namespace sway

} // namespace vantorello::wayland
