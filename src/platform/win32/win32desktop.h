// The desktop operations over user32, kernel32, shell32 and winmm. Free of Windows headers
// so that the program's code can include it: their macros share names with desktop.h.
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

    bool GetCursorPos(Point& p) override;
    bool SetCursorPos(std::int32_t x, std::int32_t y) override;
    void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                     std::uintptr_t extra) override;
    void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                     std::uintptr_t extra) override;
    // The byte is a Windows-1252 character on every system, as the program's texts are;
    // where the ANSI code page is 1252 these answer as the user32 calls of the same names.
    std::int16_t VkKeyScanA(char ch) override;
    bool CharToOemA(const char* src, char* dst) override;
    std::uint32_t OemKeyScan(std::uint16_t oem) override;
    std::uint32_t MapVirtualKeyA(std::uint32_t code, std::uint32_t maptype) override;
    void Sleep(std::uint32_t ms) override;

    // Besides the window capture, a low-level mouse hook takes the next press anywhere on
    // the screen (and swallows it and its release, so nothing under the pointer is clicked).
    bool SetCapture(WindowHandle window) override;
    bool ReleaseCapture() override;

    bool SetWindowPos(WindowHandle window, std::intptr_t insertafter, int x, int y, int cx, int cy,
                      std::uint32_t flags) override;
    std::intptr_t ShellExecuteA(WindowHandle window, const char* verb, const char* file,
                                const char* parameters, const char* directory,
                                int showcmd) override;

    // SendInput with KEYEVENTF_UNICODE, one press and release per UTF-16 unit.
    void typeunicode(char32_t codepoint) override;
    // Raise the timer resolution to 1 ms for the text, so each 10 ms pause lasts 10 ms.
    void begintyping() override;
    void endtyping() override;

    // F6 without modifiers; the hot key belongs to a message-only window of the backend's
    // own, so the caller's window needs no message handling for it.
    bool registerhotkey(WindowHandle window) override;
    void unregisterhotkey() override;

    void setlistener(DesktopListener* listener) override;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

} // namespace vantorello
