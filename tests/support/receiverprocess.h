// A real X client of another process as the receiver of typed text, which writes what it
// receives into a file as it comes: an xterm (its shell copies every byte it is typed) or a
// Qt line edit. It can be paused (SIGSTOP) to play a program that stops reading.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <string>

namespace vantorello::testSupport {

class ReceiverProcess {
  public:
    enum Kind { Xterm, QtField };
    // Starts it with the keyboard focus, its file in the folder.
    ReceiverProcess(const std::string& folder, Kind kind = Xterm);
    ~ReceiverProcess();
    ReceiverProcess(const ReceiverProcess&) = delete;
    ReceiverProcess& operator=(const ReceiverProcess&) = delete;

    bool ready() const { return m_window != 0; }
    void focus();
    void stop();
    void resume();
    // What has arrived so far.
    std::string typed() const;
    // What has arrived once the bytes are there or the time is up.
    std::string typed(std::size_t bytes, std::chrono::milliseconds within) const;

  private:
    std::string m_out;
    pid_t m_pid = -1;
    Display* m_dpy = nullptr;
    Window m_window = 0;
};

} // namespace vantorello::testSupport
