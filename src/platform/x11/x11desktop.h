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
    std::string error() const { return m_error; }

    bool pointerPosition(Point& where) override;
    // Clamped to the root window, which spans every monitor.
    bool movePointer(Point where) override;
    void click(MouseButton button) override;
    // The key of the live keymap that carries the character's keysym, or a spare keycode
    // lent to the keysym. A lent keycode stays bound for a grace period after its last use,
    // so that a receiver reading its events late still finds the character there; it is
    // given back by pumpEvents once the grace is over, and at the latest by the destructor.
    // Characters whose lent keycode moved on while the receiving window's process was stopped
    // (it had not read them) are counted to the listener's desktopNotice as ones that may
    // not have arrived.
    void typeCharacter(char32_t character) override;
    // False while every spare keycode is within its grace period, and while the start/stop key is
    // held down.
    bool readyFor(char32_t character) override;
    // Caps Lock, when on, is off from beginText to endText.
    void beginText() override;
    void endText() override;
    void pause(std::uint32_t milliseconds) override;
    // An active grab of the pointer on the root window.
    bool captureNextPress(WindowHandle window) override;
    void endCapture() override;
    // Through the window manager's _NET_WM_STATE_ABOVE.
    bool setStayOnTop(WindowHandle window, bool onTop) override;
    // xdg-open, the address as its one argument (never through a shell).
    bool openAddress(const std::string& address) override;
    // A passive grab of the key with its modifiers, under every Lock and Num Lock state.
    bool claimHotkey(WindowHandle window, const KeyCombination& key) override;
    void releaseHotkey() override;
    void setListener(DesktopListener* listener) override { m_listener = listener; }
    int eventSource() override;
    void pumpEvents() override;

    // Five seconds unless set otherwise (tests that need many keycodes quickly).
    void setLendingGrace(std::chrono::milliseconds grace);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    DesktopListener* m_listener = nullptr;
    std::string m_error;
};

} // namespace vantorello
