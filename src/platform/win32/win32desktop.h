// The desktop over user32, kernel32, shell32 and winmm. Free of Windows headers, so that
// the program's code can include it without their macros.
#pragma once

#include <memory>

#include "platform/desktop.h"

namespace vantorello {

// Lives on the user-interface thread: the capture's hook and the hot key report through
// that thread's message loop.
class Win32Desktop : public Desktop {
  public:
    Win32Desktop();
    ~Win32Desktop() override;
    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

    bool pointerPosition(Point& where) override;
    bool movePointer(Point where) override;
    // Through SendInput, with the buttons as the user's settings have them (mouseclicks.h).
    void click(MouseButton button) override;
    // The receiving layout's key, or Unicode input (see keystrokes.h).
    void typeCharacter(char32_t character) override;
    // Input that Windows refused, as user interface privilege isolation does for a window of
    // a program that runs as administrator.
    std::string takeRefusal() override;
    // Raise the timer resolution to 1 ms for the text, so each 10 ms pause lasts 10 ms.
    void beginText() override;
    void endText() override;
    // Steps under a second keep the 1 ms timer for the run, as a text does for itself.
    void setRunStep(std::int32_t milliseconds) override;
    void pause(std::uint32_t milliseconds) override;

    // Besides the window capture, a low-level mouse hook takes the next press anywhere on
    // the screen (and swallows it and its release, so nothing under the pointer is clicked).
    bool captureNextPress(WindowHandle window) override;
    void endCapture() override;

    bool setStayOnTop(WindowHandle window, bool onTop) override;
    // The address as UTF-8, through the shell's default verb.
    bool openAddress(const std::string& address) override;

    // RegisterHotKey with no repeat; the hot key belongs to a message-only window of the
    // backend's own, so the caller's window needs no message handling for it.
    bool claimHotkey(WindowHandle window, const KeyCombination& key) override;
    void releaseHotkey() override;

    void setListener(DesktopListener* listener) override;

    struct State;

  private:
    std::unique_ptr<State> m_state;
};

} // namespace vantorello
