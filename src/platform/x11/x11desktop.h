// The desktop on X11: pointer and input through the XTest extension, the layout lookups
// emulated from the live keyboard mapping with the virtual keys and scan codes a US Windows
// gives for the same keys.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    void setlistener(DesktopListener* listener) override { listener_ = listener; }
    int eventsource() override;
    void pumpevents() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    DesktopListener* listener_ = nullptr;
    std::string error_;
};

} // namespace vantorello
