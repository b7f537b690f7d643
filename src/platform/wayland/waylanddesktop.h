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
    const std::string& error() const { return input_.error(); }
    // Waits until the compositor has handled everything sent so far.
    bool sync() { return input_.sync(); }
    // Whether the compositor's IPC is there for the hot key and stay-on-top.
    bool hascompositorcontrol() const { return control_.available(); }

    // The last position set or captured (or, while the capture sheet is up, the pointer's
    // own); false until there is one.
    bool pointerposition(Point& where) override;
    bool pointerislive() override;
    bool movepointer(Point where) override;
    void click(MouseButton button) override;
    void typecharacter(char32_t ch) override;
    void pause(std::uint32_t milliseconds) override;
    bool capturenextpress(WindowHandle window) override;
    void endcapture() override;
    bool setstayontop(WindowHandle window, bool ontop) override;
    bool openaddress(const std::string& address) override;
    bool claimhotkey(WindowHandle window) override;
    void releasehotkey() override;
    void setlistener(DesktopListener* listener) override { listener_ = listener; }
    int eventsource() override { return events_; }
    void pumpevents() override;

  private:
    void watch(int fd, bool on);

    wayland::WaylandInput input_;
    wayland::SwayControl control_;
    DesktopListener* listener_ = nullptr;
    int events_ = -1; // an epoll set of the compositor's connection and sway's events
    int waylandfd_ = -1;
    int hotkeyfd_ = -1;
};

} // namespace vantorello
