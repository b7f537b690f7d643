// The desktop on a Wayland compositor that lets programs make a virtual pointer and keyboard
// (sway and the other wlroots compositors): input reaches every application there, native
// or through XWayland. The hot key and stay-on-top need the compositor's IPC, which only
// sway offers; elsewhere they are reported as unavailable. No protocol tells a program where
// the pointer is, so the position known is the last one this program set or captured.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop.h"
#include "swaycontrol.h"
#include "waylandinput.h"

namespace vantorello {

class WaylandDesktop : public Desktop {
  public:
    WaylandDesktop();
    ~WaylandDesktop() override;
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    // Connects to the compositor (nullptr: the session's); false, with error(), when it
    // cannot be reached or offers no virtual pointer or keyboard.
    bool connect(const char* display = nullptr);
    const std::string& error() const { return m_input.error(); }
    // Waits until the compositor has handled everything sent so far.
    bool sync() { return m_input.sync(); }
    // Whether the compositor's IPC is there for the hot key and stay-on-top.
    bool hasCompositorControl() const { return m_control.available(); }
    // Whether the last connect found a compositor, whatever it offered.
    bool reachedCompositor() const { return m_input.reachedCompositor(); }
    // Whether the input goes through KWin's fake input (KDE Plasma).
    bool usesFakeInput() const { return m_input.usesFakeInput(); }

    // The last position set or captured (or, while the capture sheet is up, the pointer's
    // own); false until there is one.
    bool pointerPosition(Point& where) override;
    bool pointerIsLive() override;
    bool movePointer(Point where) override;
    void click(MouseButton button) override;
    void typeCharacter(char32_t ch) override;
    void beginText() override;
    void endText() override;
    void pause(std::uint32_t milliseconds) override;
    bool captureNextPress(WindowHandle window) override;
    void endCapture() override;
    bool setStayOnTop(WindowHandle window, bool onTop) override;
    bool openAddress(const std::string& address) override;
    bool claimHotkey(WindowHandle window, const KeyCombination& key) override;
    void releaseHotkey() override;
    bool offersGlobalKey() override { return m_control.available(); }
    void setListener(DesktopListener* listener) override { m_listener = listener; }
    int eventSource() override { return m_events; }
    void pumpEvents() override;

  private:
    void watch(int fd, bool on);

    wayland::WaylandInput m_input;
    wayland::SwayControl m_control;
    DesktopListener* m_listener = nullptr;
    // What the text being typed had to leave out (only KWin's layout can lack a character).
    std::u32string m_leftOut;
    bool m_inText = false;
    int m_events = -1; // an epoll set of the compositor's connection and sway's events
    int m_waylandFd = -1;
    int m_hotkeyFd = -1;
    // The start/stop key held, or last held.
    KeyCombination m_hotkey;
};

} // namespace vantorello
