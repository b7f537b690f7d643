// The desktop operations the program rests on, under their well-known Windows names so the
// code reads against the Windows reference. One backend per platform implements them; tests
// use a recording double.
#pragma once

#include <cstdint>

namespace vantorello {

// A native window: an X11 Window id or a Windows HWND, as the toolkit hands it out.
using WindowHandle = std::uintptr_t;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

inline constexpr std::uint32_t MOUSEEVENTF_LEFTDOWN = 2;
inline constexpr std::uint32_t MOUSEEVENTF_LEFTUP = 4;
inline constexpr std::uint32_t MOUSEEVENTF_RIGHTDOWN = 8;
inline constexpr std::uint32_t MOUSEEVENTF_RIGHTUP = 16;
inline constexpr std::uint32_t MOUSEEVENTF_MIDDLEDOWN = 32;
inline constexpr std::uint32_t MOUSEEVENTF_MIDDLEUP = 64;

inline constexpr std::uint32_t KEYEVENTF_KEYUP = 2;
inline constexpr std::uint8_t VK_SHIFT = 16;
inline constexpr std::uint32_t MAPVK_VK_TO_VSC = 0;

inline constexpr std::intptr_t HWND_TOPMOST = -1;
inline constexpr std::intptr_t HWND_NOTOPMOST = -2;
inline constexpr std::uint32_t SWP_NOSIZE = 1;
inline constexpr std::uint32_t SWP_NOMOVE = 2;

inline constexpr int SW_SHOWNORMAL = 1;

// Buttons as a MouseDown reports them.
enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

// What the desktop reports back to the program: the press that ends a capture and the
// global start/stop key.
class DesktopListener {
  public:
    virtual ~DesktopListener() = default;
    virtual void mousedown(MouseButton button) = 0;
    virtual void hotkey() {}
};

class Desktop {
  public:
    virtual ~Desktop() = default;

    virtual bool GetCursorPos(Point& p) = 0;
    virtual bool SetCursorPos(std::int32_t x, std::int32_t y) = 0;
    // One call presses and releases the buttons its flags name; dx, dy, data and extra are
    // passed as 0 by every caller.
    virtual void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy,
                             std::int32_t data, std::uintptr_t extra) = 0;
    virtual void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                             std::uintptr_t extra) = 0;

    // Keyboard-layout lookups with the US Windows values for the same keys.
    virtual std::int16_t VkKeyScanA(char ch) = 0;
    // One character in, one character out.
    virtual bool CharToOemA(const char* src, char* dst) = 0;
    virtual std::uint32_t OemKeyScan(std::uint16_t oem) = 0;
    virtual std::uint32_t MapVirtualKeyA(std::uint32_t code, std::uint32_t maptype) = 0;

    virtual void Sleep(std::uint32_t ms) = 0;

    // The next mouse press anywhere on the screen goes to the listener as a MouseDown;
    // returns false when the pointer cannot be taken (another program holds it).
    virtual bool SetCapture(WindowHandle window) = 0;
    virtual bool ReleaseCapture() = 0;

    virtual bool SetWindowPos(WindowHandle window, std::intptr_t insertafter, int x, int y, int cx,
                              int cy, std::uint32_t flags) = 0;
    virtual std::intptr_t ShellExecuteA(WindowHandle window, const char* verb, const char* file,
                                        const char* parameters, const char* directory,
                                        int showcmd) = 0;

    // Types one character that has no key on the layout (a Unicode code point).
    virtual void typeunicode(char32_t codepoint) = 0;
    // Brackets the typing of one whole text: the place to raise the timer resolution or to
    // give back keys borrowed for characters without a key.
    virtual void begintyping() {}
    virtual void endtyping() {}

    // The global start/stop key (F6), reported through the listener's hotkey; false when
    // another program holds it.
    virtual bool registerhotkey(WindowHandle) { return false; }
    virtual void unregisterhotkey() {}

    // Where the reports of capture and hot key go; nullptr for none.
    virtual void setlistener(DesktopListener* listener) = 0;
    // A descriptor to watch for desktop events (-1 when the backend needs no pumping), and
    // the call that handles what has arrived on it.
    virtual int eventsource() { return -1; }
    virtual void pumpevents() {}
};

} // namespace vantorello
