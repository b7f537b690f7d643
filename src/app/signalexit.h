// SIGTERM, SIGINT, SIGHUP and SIGQUIT end the program the way File > Exit does, through its
// event loop, so that everything it holds on the desktop (borrowed keys, Caps Lock, grabs,
// the start/stop key) is given back on the way out. The handler only writes the signal's
// number into a pipe; the event loop watches the other end. A signal that was ignored when
// the program started (nohup) stays ignored.
#pragma once

namespace vantorello {

class SignalExit {
  public:
    // Installs the handlers. A second signal while the first one's end is under way changes
    // nothing, unless that end has taken seconds (a stuck program): then it ends the program
    // at once, as the signal would have.
    SignalExit();
    ~SignalExit();
    SignalExit(const SignalExit&) = delete;
    SignalExit& operator=(const SignalExit&) = delete;

    // The descriptor that becomes readable when a signal has come; -1 where there is none.
    int readFd() const { return m_readFd; }
    // Takes what the pipe holds; the signal that asks the program to end, or 0.
    int take();
    // Once everything is torn down: ends the process by that signal with its default
    // action, so the sender sees it ended the program. Returns when there was none.
    static void endBySignal();

  private:
    int m_readFd = -1;
};

} // namespace vantorello
