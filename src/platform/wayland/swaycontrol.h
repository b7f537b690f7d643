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
    bool available() const { return m_commands.isOpen(); }

    // Binds F6 to a no-op tagged for this process and listens for it; false when the
    // user's configuration binds F6 itself or sway refuses.
    bool bindHotkey();
    void unbindHotkey();
    // The events connection while the key is bound, -1 otherwise.
    int eventSource() const { return m_events.fd(); }
    // Reads what has arrived; the number of presses of the key among it.
    int takeHotkeyPresses();

    // Floating and sticky for the process's focused window (its first window when none is
    // focused); back to what it was before for false.
    bool setStayOnTop(bool onTop, long long pid);

  private:
    SwayIpc m_commands;
    SwayIpc m_events;
    std::string m_socket;
    std::string m_tag;
    bool m_bound = false;
    long long m_window = -1;
    bool m_wasFloating = false;
};

// The pieces above that read sway's answers, on their own for the tests.
namespace sway {

// Whether a configuration's text binds plain F6 in the default mode.
bool configBindsF6(const std::string& config);

struct WindowFound {
    long long id = -1;
    bool floating = false;
};
// The window of that process in a GET_TREE answer: the focused one, else the first.
WindowFound findWindow(const std::string& tree, long long pid);

// Whether a RUN_COMMAND answer reports every command done.
bool commandSucceeded(const std::string& answer);

// Whether a SUBSCRIBE answer reports the subscription made.
bool subscribed(const std::string& answer);

// Whether a binding event is the run of that command.
bool isBindingRun(const std::string& event, const std::string& command);

} // namespace sway

} // namespace vantorello::wayland
