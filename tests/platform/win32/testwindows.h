// Plain Win32 windows of the tests' own that write down the mouse messages they receive,
// and the message pumping that lets them receive anything.
#pragma once

#include <functional>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vantorello::testSupport {

struct ButtonMessage {
    UINT msg;
    int x; // client coordinates
    int y;
    bool operator==(const ButtonMessage&) const = default;
};
std::string nameOf(UINT msg);
std::ostream& operator<<(std::ostream& out, const ButtonMessage& m);

// A borderless top-level window at a screen rectangle; its client area starts at (x, y).
class ClickWindow {
  public:
    ClickWindow(int x, int y, int width, int height);
    ~ClickWindow();
    ClickWindow(const ClickWindow&) = delete;
    ClickWindow& operator=(const ClickWindow&) = delete;

    HWND hwnd = nullptr;
    std::vector<ButtonMessage> buttons; // WM_*BUTTONDOWN, UP and DBLCLK, in order
};

// A top-level window holding one EDIT control that has the keyboard focus.
class EditWindow {
  public:
    EditWindow();
    ~EditWindow();
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;

    std::wstring text() const;
    void clear();

    HWND hwnd = nullptr;
    HWND edit = nullptr;
};

// Handles this thread's messages for the given time, or until done() holds.
void pump(int ms);
bool pumpUntil(const std::function<bool()>& done, int timeoutMs);

} // namespace vantorello::testSupport
