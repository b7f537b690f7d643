// desktop.h comes first: windows.h defines macros (MOUSEEVENTF_LEFTDOWN, VK_SHIFT, ...) under
// the names of its constants. Below this point those names mean the Windows macros, which
// carry the same values.
#include "win32desktop.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

namespace vantorello {

namespace {

constexpr UINT capturedmessage = WM_APP + 1; // wParam: the MouseButton pressed
constexpr UINT releasedmessage = WM_APP + 2; // the captured press's release has been swallowed
constexpr int hotkeyid = 1;
constexpr const wchar_t* classname = L"VantorelloDesktopEvents";

} // namespace

struct Win32Desktop::State {
    HWND window = nullptr; // message-only: capture reports and WM_HOTKEY arrive here
    HHOOK hook = nullptr;
    bool armed = false;
    UINT swallowup = 0; // the release of the captured press, still to come
    bool hotkey = false;
    bool finetimer = false;
    DesktopListener* listener = nullptr;

    void unhook();
    static LRESULT CALLBACK mousehook(int code, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK windowproc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
};

namespace {

// The hook procedure runs on the thread that installed it, inside that thread's message
// loop; one capture at a time is armed in the process.
Win32Desktop::State* hooked = nullptr;

bool buttondown(WPARAM msg, MouseButton& button, UINT& up) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        button = MouseButton::Left, up = WM_LBUTTONUP;
        return true;
    case WM_RBUTTONDOWN:
        button = MouseButton::Right, up = WM_RBUTTONUP;
        return true;
    case WM_MBUTTONDOWN:
        button = MouseButton::Middle, up = WM_MBUTTONUP;
        return true;
    default:
        return false;
    }
}

} // namespace

void Win32Desktop::State::unhook() {
    if (hook) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
    if (hooked == this)
        hooked = nullptr;
    swallowup = 0;
}

LRESULT CALLBACK Win32Desktop::State::mousehook(int code, WPARAM wparam, LPARAM lparam) {
    State* s = hooked;
    if (code == HC_ACTION && s) {
        MouseButton button;
        UINT up;
        if (s->swallowup != 0 && wparam == s->swallowup) {
            s->swallowup = 0;
            PostMessageW(s->window, releasedmessage, 0, 0);
            return 1;
        }
        if (s->armed && buttondown(wparam, button, up)) {
            // Reported through the message loop, not from inside the hook: the listener may
            // take its time, and a low-level hook that takes too long is skipped.
            s->armed = false;
            s->swallowup = up;
            PostMessageW(s->window, capturedmessage, static_cast<WPARAM>(button), 0);
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK Win32Desktop::State::windowproc(HWND hwnd, UINT msg, WPARAM wparam,
                                                 LPARAM lparam) {
    auto* s = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (s) {
        switch (msg) {
        case capturedmessage:
            if (s->listener)
                s->listener->mousedown(static_cast<MouseButton>(wparam));
            return 0;
        case releasedmessage:
            if (!s->armed && s->swallowup == 0)
                s->unhook();
            return 0;
        case WM_HOTKEY:
            if (static_cast<int>(wparam) == hotkeyid && s->listener)
                s->listener->hotkey();
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

Win32Desktop::Win32Desktop() : state_(std::make_unique<State>()) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &State::windowproc;
    wc.hInstance = instance;
    wc.lpszClassName = classname;
    RegisterClassExW(&wc); // fails harmlessly when a second desktop registers it again
    state_->window =
        CreateWindowExW(0, classname, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (state_->window)
        SetWindowLongPtrW(state_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
}

Win32Desktop::~Win32Desktop() {
    unregisterhotkey();
    if (state_->armed)
        ::ReleaseCapture();
    state_->unhook();
    endtyping();
    if (state_->window)
        DestroyWindow(state_->window);
}

bool Win32Desktop::GetCursorPos(Point& p) {
    POINT pt{};
    if (!::GetCursorPos(&pt))
        return false;
    p = {static_cast<std::int32_t>(pt.x), static_cast<std::int32_t>(pt.y)};
    return true;
}

bool Win32Desktop::SetCursorPos(std::int32_t x, std::int32_t y) {
    return ::SetCursorPos(x, y);
}

void Win32Desktop::mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy,
                               std::int32_t data, std::uintptr_t extra) {
    ::mouse_event(flags, static_cast<DWORD>(dx), static_cast<DWORD>(dy), static_cast<DWORD>(data),
                  extra);
}

void Win32Desktop::keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                               std::uintptr_t extra) {
    ::keybd_event(vk, scan, flags, extra);
}

// The program's single-byte texts are Windows-1252 whatever the system's ANSI code page is,
// so the character is looked up by its Unicode value. Where the ANSI code page is 1252 this
// is exactly what VkKeyScanA and CharToOemA do; on a system with another one (1250, 1251,
// ...) those would read the byte as a different character and find a key that types
// something else.
namespace {
bool fromcp1252(char ch, wchar_t& wc) {
    return MultiByteToWideChar(1252, 0, &ch, 1, &wc, 1) == 1;
}
} // namespace

std::int16_t Win32Desktop::VkKeyScanA(char ch) {
    wchar_t wc;
    return fromcp1252(ch, wc) ? ::VkKeyScanW(wc) : static_cast<std::int16_t>(-1);
}

bool Win32Desktop::CharToOemA(const char* src, char* dst) {
    wchar_t wc;
    if (!fromcp1252(*src, wc) ||
        WideCharToMultiByte(CP_OEMCP, 0, &wc, 1, dst, 1, nullptr, nullptr) != 1) {
        *dst = '?';
        return false;
    }
    return true;
}

std::uint32_t Win32Desktop::OemKeyScan(std::uint16_t oem) {
    return ::OemKeyScan(oem);
}

std::uint32_t Win32Desktop::MapVirtualKeyA(std::uint32_t code, std::uint32_t maptype) {
    return ::MapVirtualKeyA(code, maptype);
}

void Win32Desktop::Sleep(std::uint32_t ms) {
    ::Sleep(ms);
}

bool Win32Desktop::SetCapture(WindowHandle window) {
    State& s = *state_;
    if (hooked && hooked != &s)
        return false;
    if (!s.hook) {
        s.hook = SetWindowsHookExW(WH_MOUSE_LL, &State::mousehook, GetModuleHandleW(nullptr), 0);
        if (!s.hook)
            return false;
        hooked = &s;
    }
    if (window)
        ::SetCapture(reinterpret_cast<HWND>(window));
    s.armed = true;
    return true;
}

bool Win32Desktop::ReleaseCapture() {
    State& s = *state_;
    s.armed = false;
    ::ReleaseCapture();
    // After a captured press the hook stays until that press's release has been swallowed.
    if (s.swallowup == 0)
        s.unhook();
    return true;
}

bool Win32Desktop::SetWindowPos(WindowHandle window, std::intptr_t insertafter, int x, int y,
                                int cx, int cy, std::uint32_t flags) {
    return ::SetWindowPos(reinterpret_cast<HWND>(window), reinterpret_cast<HWND>(insertafter), x, y,
                          cx, cy, flags);
}

std::intptr_t Win32Desktop::ShellExecuteA(WindowHandle window, const char* verb, const char* file,
                                          const char* parameters, const char* directory,
                                          int showcmd) {
    return reinterpret_cast<std::intptr_t>(::ShellExecuteA(reinterpret_cast<HWND>(window), verb,
                                                           file, parameters, directory, showcmd));
}

void Win32Desktop::typeunicode(char32_t codepoint) {
    wchar_t units[2];
    int count;
    if (codepoint >= 0x10000 && codepoint <= 0x10FFFF) {
        const char32_t v = codepoint - 0x10000;
        units[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
        count = 2;
    } else if (codepoint < 0xD800 || (codepoint > 0xDFFF && codepoint < 0x10000)) {
        units[0] = static_cast<wchar_t>(codepoint);
        count = 1;
    } else {
        return; // a lone surrogate or no code point at all: nothing sensible to type
    }
    for (int i = 0; i < count; ++i) {
        INPUT input[2] = {};
        for (INPUT& in : input) {
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = units[i];
            in.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }
}

void Win32Desktop::begintyping() {
    if (!state_->finetimer)
        state_->finetimer = timeBeginPeriod(1) == TIMERR_NOERROR;
}

void Win32Desktop::endtyping() {
    if (state_->finetimer) {
        timeEndPeriod(1);
        state_->finetimer = false;
    }
}

bool Win32Desktop::registerhotkey(WindowHandle) {
    State& s = *state_;
    if (!s.hotkey && s.window)
        s.hotkey = RegisterHotKey(s.window, hotkeyid, MOD_NOREPEAT, VK_F6);
    return s.hotkey;
}

void Win32Desktop::unregisterhotkey() {
    State& s = *state_;
    if (s.hotkey) {
        UnregisterHotKey(s.window, hotkeyid);
        s.hotkey = false;
    }
}

void Win32Desktop::setlistener(DesktopListener* listener) {
    state_->listener = listener;
}

} // namespace vantorello
