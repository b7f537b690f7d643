// A real xterm as the receiver of typed text: its shell writes every byte it is typed into a
// file as it comes. It can be paused (SIGSTOP) to play a program that stops reading.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <string>

namespace vantorello::testsupport {

class XtermReceiver {
  public:
    // Starts the xterm with the keyboard focus, its file in the folder.
    explicit XtermReceiver(const std::string& folder);
    ~XtermReceiver();
    XtermReceiver(const XtermReceiver&) = delete;
    XtermReceiver& operator=(const XtermReceiver&) = delete;

    bool ready() const { return window_ != 0; }
    void focus();
    void stop();
    void resume();
    // What has arrived so far.
    std::string typed() const;
    // What has arrived once the bytes are there or the time is up.
    std::string typed(std::size_t bytes, std::chrono::milliseconds within) const;

  private:
    std::string out_;
    pid_t pid_ = -1;
    Display* dpy_ = nullptr;
    Window window_ = 0;
};

} // namespace vantorello::testsupport
