#include "win32desktop.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <mmsystem.h>
#include <shellapi.h>

#include <string>

#include "keystrokes.h"
#include "mouseclicks.h"
#include "timerresolution.h"
#include "virtualkeys.h"

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

namespace vantorello {

namespace {

constexpr UINT capturedMessage = WM_APP + 1; // wParam: the MouseButton pressed
constexpr UINT releasedMessage = WM_APP + 2; // the captured press's release has been swallowed
// Two, so that a new key is registered before the one it replaces is given up.
constexpr int hotkeyIds[] = {1, 2};
constexpr UINT_PTR hotkeyHeldTimer = 1;
// How often a held start/stop key is checked for its release.
constexpr UINT hotkeyCheckMs = 30;
// A key repeats at the soonest 250 ms after its press (the shortest keyboard delay Windows
// offers); a press seen sooner is a press of its own.
constexpr DWORD soonestRepeatMs = 200;
constexpr const wchar_t* className = L"VantorelloDesktopEvents";
constexpr const char* refusedText =
    "Windows refused the input (the window under the pointer runs as administrator)";

} // namespace

struct Win32Desktop::State {
    HWND window = nullptr; // message-only: capture reports and WM_HOTKEY arrive here
    HHOOK hook = nullptr;
    bool armed = false;
    UINT swallowUp = 0; // the release of the captured press, still to come
    bool hotkey = false;
    int hotkeyId = 0; // the id it is registered under
    unsigned hotkeyVirtualKey = 0;
    KeyCombination hotkeyCombination;
    // F6 reported and not yet let go: the repeats of a held key that some systems pass on
    // (wine ignores MOD_NOREPEAT) are not new presses.
    bool hotkeyHeld = false;
    DWORD hotkeyCountedAt = 0;     // the message time of the press counted last
    bool fineTimer = false;        // the 1 ms timer resolution is held
    bool typing = false;           // a text is being typed
    bool shortSteps = false;       // a run goes on whose steps are under a second
    bool capsReleased = false;     // Caps Lock was on when the text began and is off until it ends
    bool refused = false;          // Windows did not take some input since the last takeRefusal()
    POINT capturedAt{};            // where the captured press happened, as the hook saw it
    bool reportingCapture = false; // inside the listener's capturedPress
    DesktopListener* listener = nullptr;

    bool ensureWindow();
    bool hotkeyDown() const {
        return (GetAsyncKeyState(static_cast<int>(hotkeyVirtualKey)) & 0x8000) != 0;
    }
    // The 1 ms timer while a text is typed or a run's steps are short, else the system's.
    void updateFineTimer();
    void unhook();
    static LRESULT CALLBACK mouseHook(int code, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
};

namespace {

// The hook procedure runs on the thread that installed it, inside that thread's message
// loop; one capture at a time is armed in the process.
Win32Desktop::State* hooked = nullptr;

bool buttonDown(WPARAM msg, MouseButton& button, UINT& up) {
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
    swallowUp = 0;
}

LRESULT CALLBACK Win32Desktop::State::mouseHook(int code, WPARAM wparam, LPARAM lparam) {
    State* s = hooked;
    if (code == HC_ACTION && s) {
        MouseButton button;
        UINT up;
        if (s->swallowUp != 0 && wparam == s->swallowUp) {
            s->swallowUp = 0;
            PostMessageW(s->window, releasedMessage, 0, 0);
            return 1;
        }
        if (s->armed && buttonDown(wparam, button, up)) {
            // Reported through the message loop, not from inside the hook: the listener may
            // take its time, and a low-level hook that takes too long is skipped. The place
            // is the press's own: the pointer may have moved on by the time it is read. The
            // capture stays armed for the presses after it until the listener ends it.
            // The place travels with the message, since a later press may come first.
            s->swallowUp = up;
            const POINT at = reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam)->pt;
            PostMessageW(s->window, capturedMessage, static_cast<WPARAM>(button),
                         MAKELPARAM(at.x, at.y));
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK Win32Desktop::State::windowProc(HWND hwnd, UINT msg, WPARAM wparam,
                                                 LPARAM lparam) {
    auto* s = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (s) {
        switch (msg) {
        case capturedMessage:
            if (s->listener) {
                s->capturedAt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
                s->reportingCapture = true;
                s->listener->capturedPress(static_cast<MouseButton>(wparam));
                s->reportingCapture = false;
            }
            return 0;
        case releasedMessage:
            if (!s->armed && s->swallowUp == 0)
                s->unhook();
            return 0;
        case WM_HOTKEY: {
            // A press while the last one counted is still down is the key's repeat, unless it
            // comes sooner than any repeat can: then it is a new press whose release the timer
            // has not seen yet (its message waits behind posted ones), as from a script.
            const auto pressedAt = static_cast<DWORD>(GetMessageTime());
            if (!s->hotkey || static_cast<int>(wparam) != s->hotkeyId ||
                (s->hotkeyHeld && s->hotkeyDown() &&
                 pressedAt - s->hotkeyCountedAt >= soonestRepeatMs))
                return 0;
            s->hotkeyHeld = true;
            s->hotkeyCountedAt = pressedAt;
            SetTimer(hwnd, hotkeyHeldTimer, hotkeyCheckMs, nullptr);
            if (s->listener)
                s->listener->hotkeyPressed();
            return 0;
        }
        case WM_TIMER:
            if (wparam == hotkeyHeldTimer && !s->hotkeyDown()) {
                s->hotkeyHeld = false;
                KillTimer(hwnd, hotkeyHeldTimer);
            }
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

Win32Desktop::Win32Desktop() : m_state(std::make_unique<State>()) {
    // The 1 ms timer that typing asks for holds also while the window is hidden or covered.
    win32::keepTimerResolutionWhenHidden(win32::systemSetProcessInformation());
}

// The message window is made at its first use, by then after the toolkit has set the
// process's DPI awareness: no window may exist before that.
bool Win32Desktop::State::ensureWindow() {
    if (window)
        return true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &State::windowProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    RegisterClassExW(&wc); // fails harmlessly when a second desktop registers it again
    window =
        CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return window != nullptr;
}

Win32Desktop::~Win32Desktop() {
    releaseHotkey();
    if (m_state->armed)
        ::ReleaseCapture();
    m_state->unhook();
    m_state->shortSteps = false;
    endText();
    if (m_state->window)
        DestroyWindow(m_state->window);
}

bool Win32Desktop::pointerPosition(Point& where) {
    POINT pt = m_state->capturedAt;
    if (!m_state->reportingCapture && !::GetCursorPos(&pt))
        return false;
    where = {static_cast<std::int32_t>(pt.x), static_cast<std::int32_t>(pt.y)};
    return true;
}

bool Win32Desktop::movePointer(Point where) {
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
    win32::MouseCalls user32;
    if (!win32::clickButton(user32, button))
        m_state->refused = true;
}

void Win32Desktop::typeCharacter(char32_t character) {
    win32::KeyboardCalls user32;
    if (!win32::typeCharacter(user32, character))
        m_state->refused = true;
}

std::string Win32Desktop::takeRefusal() {
    if (!m_state->refused)
        return {};
    m_state->refused = false;
    return refusedText;
}

void Win32Desktop::pause(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

bool Win32Desktop::captureNextPress(WindowHandle window) {
    State& s = *m_state;
    if (hooked && hooked != &s)
        return false;
    if (!s.ensureWindow())
        return false;
    if (!s.hook) {
        s.hook = SetWindowsHookExW(WH_MOUSE_LL, &State::mouseHook, GetModuleHandleW(nullptr), 0);
        if (!s.hook)
            return false;
        hooked = &s;
    }
    if (window)
        ::SetCapture(reinterpret_cast<HWND>(window));
    s.armed = true;
    return true;
}

void Win32Desktop::endCapture() {
    State& s = *m_state;
    s.armed = false;
    ::ReleaseCapture();
    // After a captured press the hook stays until that press's release has been swallowed.
    if (s.swallowUp == 0)
        s.unhook();
}

bool Win32Desktop::setStayOnTop(WindowHandle window, bool onTop) {
    return ::SetWindowPos(reinterpret_cast<HWND>(window), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0,
                          0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool Win32Desktop::openAddress(const std::string& address) {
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
void toggleCapsLock() {
    win32::KeyboardCalls user32;
    const auto scan = static_cast<std::uint8_t>(user32.scancodeForKey(VK_CAPITAL));
    user32.keyEvent(VK_CAPITAL, scan, false);
    user32.keyEvent(VK_CAPITAL, scan, true);
}
} // namespace

void Win32Desktop::State::updateFineTimer() {
    const bool wanted = typing || shortSteps;
    if (wanted && !fineTimer) {
        fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
    } else if (!wanted && fineTimer) {
        timeEndPeriod(1);
        fineTimer = false;
    }
}

void Win32Desktop::setRunStep(std::int32_t milliseconds) {
    m_state->shortSteps = milliseconds > 0 && milliseconds < 1000;
    m_state->updateFineTimer();
}

void Win32Desktop::beginText() {
    m_state->typing = true;
    m_state->updateFineTimer();
    // Caps Lock would turn the text's letters round: off for the text, on again after it.
    if (!m_state->capsReleased && (GetKeyState(VK_CAPITAL) & 1) != 0) {
        toggleCapsLock();
        m_state->capsReleased = true;
    }
}

void Win32Desktop::endText() {
    m_state->typing = false;
    m_state->updateFineTimer();
    if (m_state->capsReleased) {
        toggleCapsLock();
        m_state->capsReleased = false;
    }
}

bool Win32Desktop::claimHotkey(WindowHandle, const KeyCombination& key) {
    State& s = *m_state;
    if (s.hotkey && s.hotkeyCombination == key)
        return true;
    const unsigned virtualKey = win32::virtualKeyFor(key);
    if (virtualKey == 0 || !s.ensureWindow())
        return false;
    const int id = s.hotkeyId == hotkeyIds[0] ? hotkeyIds[1] : hotkeyIds[0];
    // Refused: the key held before stays registered.
    if (!RegisterHotKey(s.window, id, win32::hotkeyModifiersFor(key) | MOD_NOREPEAT, virtualKey))
        return false;
    releaseHotkey();
    s.hotkey = true;
    s.hotkeyId = id;
    s.hotkeyVirtualKey = virtualKey;
    s.hotkeyCombination = key;
    return true;
}

void Win32Desktop::releaseHotkey() {
    State& s = *m_state;
    if (s.hotkey) {
        UnregisterHotKey(s.window, s.hotkeyId);
        KillTimer(s.window, hotkeyHeldTimer);
        s.hotkey = false;
        s.hotkeyHeld = false;
    }
}

void Win32Desktop::setListener(DesktopListener* listener) {
    m_state->listener = listener;
}

} // namespace vantorello
