// The desktop on X11: pointer and input through the XTest extension, typing through the
// live keyboard mapping.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop.h"

namespace vantorello {

class X11Desktop : public Desktop {
  public:
    // Opens its own connection to the display (nullptr: $DISPLAY).
    explicit X11Desktop(const char* display = nullptr);
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // False when the display could not be opened or has no XTest.
    bool ok() const;
    std::string error() const { return error_; }

    bool pointerposition(Point& where) override;
    // Clamped to the root window, which spans every monitor.
    bool movepointer(Point where) override;
    void click(MouseButton button) override;
    // The key of the live keymap that carries the character's keysym, or a spare keycode
    // lent to the keysym. A lent keycode stays bound for a grace period after its last use,
    // so that a receiver reading its events late still finds the character there; it is
    // given back by pumpevents once the grace is over, and at the latest by the destructor.
    void typecharacter(char32_t character) override;
    // False while every spare keycode is within its grace period.
    bool readyfor(char32_t character) override;
    // Caps Lock, when on, is off from begintext to endtext.
    void begintext() override;
    void endtext() override;
    void pause(std::uint32_t milliseconds) override;
    // An active grab of the pointer on the root window.
    bool capturenextpress(WindowHandle window) override;
    void endcapture() override;
    // Through the window manager's _NET_WM_STATE_ABOVE.
    bool setstayontop(WindowHandle window, bool ontop) override;
    // xdg-open, the address as its one argument (never through a shell).
    bool openaddress(const std::string& address) override;
    bool claimhotkey(WindowHandle window) override;
    void releasehotkey() override;
    void setlistener(DesktopListener* listener) override { listener_ = listener; }
    int eventsource() override;
    void pumpevents() override;

    // Five seconds unless set otherwise (tests that need many keycodes quickly).
    void setlendinggrace(std::chrono::milliseconds grace);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    DesktopListener* listener_ = nullptr;
    std::string error_;
};

} // namespace vantorello
