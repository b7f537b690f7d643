// A desktop that only counts what reaches it and keeps a pointer and a virtual clock: it
// holds a fixed amount of memory however long a run lasts, and a pause costs no real time.
#pragma once

#include <cstdint>

#include "platform/desktop.h"
#include "platform/uslayout.h"

namespace vantorello::testsupport {

class CountingDesktop : public Desktop {
  public:
    Point pointer;
    std::uint64_t clockms = 0; // what the pauses add up to
    std::uint64_t moves = 0;
    std::uint64_t clicks[3] = {}; // left, right, middle: one press and release each
    std::uint64_t keydowns = 0;
    std::uint64_t keyups = 0;
    std::uint64_t unicode = 0;
    std::int64_t shiftheld = 0;  // Shift downs minus Shift ups
    std::int64_t typingopen = 0; // begintyping minus endtyping
    std::uint64_t badcalls = 0;  // mouse_event with movement or unknown flags, etc.

    bool GetCursorPos(Point& p) override {
        p = pointer;
        return true;
    }
    bool SetCursorPos(std::int32_t x, std::int32_t y) override {
        pointer = {x, y};
        ++moves;
        return true;
    }
    void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                     std::uintptr_t extra) override {
        if (dx || dy || data || extra)
            ++badcalls;
        switch (flags) {
        case MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP:
            ++clicks[0];
            break;
        case MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP:
            ++clicks[1];
            break;
        case MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP:
            ++clicks[2];
            break;
        default:
            ++badcalls;
        }
    }
    void keybd_event(std::uint8_t vk, std::uint8_t, std::uint32_t flags,
                     std::uintptr_t extra) override {
        if (extra || vk == 0xFF)
            ++badcalls;
        const bool up = (flags & KEYEVENTF_KEYUP) != 0;
        if (vk == VK_SHIFT)
            shiftheld += up ? -1 : 1;
        else
            ++(up ? keyups : keydowns);
    }
    std::int16_t VkKeyScanA(char ch) override {
        const auto key = uslayout::keyfor(ch);
        if (!key)
            return -1;
        return static_cast<std::int16_t>(key->vk | (key->shift ? 0x100 : 0));
    }
    bool CharToOemA(const char* src, char* dst) override {
        *dst = *src;
        return true;
    }
    std::uint32_t OemKeyScan(std::uint16_t oem) override {
        const auto key = uslayout::keyfor(static_cast<char>(oem));
        if (oem > 0xFF || !key)
            return 0xFFFFFFFF;
        return key->scan | (key->shift ? 0x10000u : 0u);
    }
    std::uint32_t MapVirtualKeyA(std::uint32_t code, std::uint32_t maptype) override {
        return code == VK_SHIFT && maptype == MAPVK_VK_TO_VSC ? uslayout::shiftscan : 0;
    }
    void Sleep(std::uint32_t ms) override { clockms += ms; }
    bool SetCapture(WindowHandle) override { return true; }
    bool ReleaseCapture() override { return true; }
    bool SetWindowPos(WindowHandle, std::intptr_t, int, int, int, int, std::uint32_t) override {
        return true;
    }
    std::intptr_t ShellExecuteA(WindowHandle, const char*, const char*, const char*, const char*,
                                int) override {
        return 42;
    }
    void typeunicode(char32_t) override { ++unicode; }
    void begintyping() override { ++typingopen; }
    void endtyping() override { --typingopen; }
    void setlistener(DesktopListener*) override {}
};

} // namespace vantorello::testsupport
