#include "win32desktop.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <mmsystem.h>
#include <shellapi.h>

#include <string>

#include "keystrokes.h"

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
    bool capsreleased = false; // Caps Lock was on when the text began and is off until it ends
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
                s->listener->capturedpress(static_cast<MouseButton>(wparam));
            return 0;
        case releasedmessage:
            if (!s->armed && s->swallowup == 0)
                s->unhook();
            return 0;
        case WM_HOTKEY:
            if (static_cast<int>(wparam) == hotkeyid && s->listener)
                s->listener->hotkeypressed();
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
    releasehotkey();
    if (state_->armed)
        ::ReleaseCapture();
    state_->unhook();
    endtext();
    if (state_->window)
        DestroyWindow(state_->window);
}

bool Win32Desktop::pointerposition(Point& where) {
    POINT pt{};
    if (!::GetCursorPos(&pt))
        return false;
    where = {static_cast<std::int32_t>(pt.x), static_cast<std::int32_t>(pt.y)};
    return true;
}

bool Win32Desktop::movepointer(Point where) {
    // The virtual screen spans every monitor; its left or top edge may be negative.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1);
    const int height = std::max(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1);
    const auto clamp = [](std::int64_t v, std::int64_t low, std::int64_t high) {
        return static_cast<int>(std::min(std::max(v, low), high));
    };
    return ::SetCursorPos(clamp(where.x, left, std::int64_t{left} + width - 1),
                          clamp(where.y, top, std::int64_t{top} + height - 1));
}

void Win32Desktop::click(MouseButton button) {
    DWORD flags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP;
    if (button == MouseButton::Right)
        flags = MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP;
    else if (button == MouseButton::Middle)
        flags = MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP;
    ::mouse_event(flags, 0, 0, 0, 0);
}

void Win32Desktop::typecharacter(char32_t character) {
    win32::KeyboardCalls user32;
    win32::typecharacter(user32, character);
}

void Win32Desktop::pause(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

bool Win32Desktop::capturenextpress(WindowHandle window) {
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

void Win32Desktop::endcapture() {
    State& s = *state_;
    s.armed = false;
    ::ReleaseCapture();
    // After a captured press the hook stays until that press's release has been swallowed.
    if (s.swallowup == 0)
        s.unhook();
}

bool Win32Desktop::setstayontop(WindowHandle window, bool ontop) {
    return ::SetWindowPos(reinterpret_cast<HWND>(window), ontop ? HWND_TOPMOST : HWND_NOTOPMOST, 0,
                          0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool Win32Desktop::openaddress(const std::string& address) {
    const int size = static_cast<int>(address.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, address.data(), size, nullptr, 0);
    if (address.empty() || length <= 0)
        return false;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, address.data(), size, wide.data(), length);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, nullptr, wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32; // smaller values are the shell's error codes
}

namespace {
void togglecapslock() {
    win32::KeyboardCalls user32;
    const auto scan = static_cast<std::uint8_t>(user32.scancodeforkey(VK_CAPITAL));
    user32.keyevent(VK_CAPITAL, scan, false);
    user32.keyevent(VK_CAPITAL, scan, true);
}
} // namespace

void Win32Desktop::begintext() {
    if (!state_->finetimer)
        state_->finetimer = timeBeginPeriod(1) == TIMERR_NOERROR;
    // Caps Lock would turn the text's letters round: off for the text, on again after it.
    if (!state_->capsreleased && (GetKeyState(VK_CAPITAL) & 1) != 0) {
        togglecapslock();
        state_->capsreleased = true;
    }
}

void Win32Desktop::endtext() {
    if (state_->finetimer) {
        timeEndPeriod(1);
        state_->finetimer = false;
    }
    if (state_->capsreleased) {
        togglecapslock();
        state_->capsreleased = false;
    }
}

bool Win32Desktop::claimhotkey(WindowHandle) {
    State& s = *state_;
    if (!s.hotkey && s.window)
        s.hotkey = RegisterHotKey(s.window, hotkeyid, MOD_NOREPEAT, VK_F6);
    return s.hotkey;
}

void Win32Desktop::releasehotkey() {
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
