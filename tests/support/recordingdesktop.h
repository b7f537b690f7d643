// A desktop that does nothing but write down every call, in order, and answers the layout
// lookups as a US Windows does.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"

namespace vantorello::testsupport {

class RecordingDesktop : public Desktop {
  public:
    // Every call in order, e.g. "SetCursorPos 10 20", "mouse_event 6", "keybd_event 65 30 0",
    // "Sleep 10", "typeunicode 233", "VkKeyScanA 97".
    std::vector<std::string> calls;
    // The same without the lookups and pointer reads: what reaches the desktop.
    std::vector<std::string> effects() const;
    void clear() { calls.clear(); }

    Point pointer; // where GetCursorPos finds the pointer; SetCursorPos moves it
    bool capturefails = false;
    DesktopListener* listener = nullptr;

    bool GetCursorPos(Point& p) override;
    bool SetCursorPos(std::int32_t x, std::int32_t y) override;
    void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                     std::uintptr_t extra) override;
    void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                     std::uintptr_t extra) override;
    std::int16_t VkKeyScanA(char ch) override;
    bool CharToOemA(const char* src, char* dst) override;
    std::uint32_t OemKeyScan(std::uint16_t oem) override;
    std::uint32_t MapVirtualKeyA(std::uint32_t code, std::uint32_t maptype) override;
    void Sleep(std::uint32_t ms) override;
    bool SetCapture(WindowHandle window) override;
    bool ReleaseCapture() override;
    bool SetWindowPos(WindowHandle window, std::intptr_t insertafter, int x, int y, int cx, int cy,
                      std::uint32_t flags) override;
    std::intptr_t ShellExecuteA(WindowHandle window, const char* verb, const char* file,
                                const char* parameters, const char* directory,
                                int showcmd) override;
    void typeunicode(char32_t codepoint) override;
    void begintyping() override;
    void endtyping() override;
    bool registerhotkey(WindowHandle window) override;
    void unregisterhotkey() override;
    void setlistener(DesktopListener* l) override { listener = l; }
};

} // namespace vantorello::testsupport
