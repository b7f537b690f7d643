// What only sway's IPC can do for a client: a global key that the compositor reports back,
// and keeping a window floating above the tiled ones on every workspace.
#pragma once

#include <cstdint>
#include <string>

#include "keylock.h"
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

    // Binds the key, in sway's words ("F6", "Mod4+Shift+F6"), to a no-op tagged for this
    // process in the default mode and listens for it; false when the user's configuration
    // binds that key itself (in any file or mode), another copy of the program holds it, or
    // sway refuses. A call with another key gives the first one back once the new one is
    // held; refused, the first one stays.
    bool bindHotkey(const std::string& key = "F6");
    // Gives back what this process bound, and nothing else.
    void unbindHotkey();
    // The events connection while the key is wanted, -1 otherwise.
    int eventSource() const { return m_events.fd(); }

    struct HotkeyNews {
        int presses = 0;
        // sway read its configuration again, which drops every binding made at run time.
        bool reloaded = false;
        // After a reload the configuration binds the key itself now, or binds it no longer.
        bool lost = false;
        bool regained = false;
    };
    // Reads what has arrived; after a reload binds the key again where it is still free.
    HotkeyNews takeHotkeyNews();
    int takeHotkeyPresses() { return takeHotkeyNews().presses; }

    // Floating and sticky for the process's focused window (its first window when none is
    // focused); back to what it was before for false.
    bool setStayOnTop(bool onTop, long long pid);

  private:
    bool userBinds(const std::string& key);
    // Runs the command in the default mode, where a binding belongs, whatever mode the user
    // is in.
    bool runInDefaultMode(const std::string& command);

    SwayIpc m_commands;
    SwayIpc m_events;
    KeyLock m_lock;
    std::string m_socket;
    std::string m_tag;
    std::string m_key;
    bool m_wanted = false;
    bool m_bound = false;
    long long m_window = -1;
    bool m_wasFloating = false;
};

// The pieces above that read sway's answers, on their own for the tests.
namespace sway {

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

// Whether a workspace event tells of a reload of the configuration.
bool isReload(const std::string& event);

// The mode a GET_BINDING_STATE answer names, empty when it names none.
std::string bindingMode(const std::string& answer);

} // namespace sway

} // namespace vantorello::wayland
