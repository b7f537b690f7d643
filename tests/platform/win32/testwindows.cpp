/*
 * Creates real windows on the calling thread and runs the message loop they depend on. Button
 * messages reach clickProc only while that thread pumps; it finds the ClickWindow through the
 * window's user data and appends to its list. Constructors and destructors pump briefly
 * themselves, so a window has handled its first messages before a test uses it. Every wait ends up
 * in pumpUntil.
 */
#include "testwindows.h"

#include <chrono>
#include <ostream>

namespace vantorello::testSupport {

namespace {

constexpr const wchar_t* clickClass = L"VantorelloTestClicks";
constexpr const wchar_t* editClass = L"VantorelloTestEditHost";

// The user data is null until the constructor has stored its object, and a button message arriving
// before then is dropped. The coordinates are signed 16-bit halves of lparam: 0xFFFF is -1, a
// point just outside the client area.
LRESULT CALLBACK clickProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if (auto* w = reinterpret_cast<ClickWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            w->buttons.push_back(
                {msg, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    }
}

void registerClasses() {
    static bool done = false;
    if (done)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Without CS_DBLCLKS a quick second press would arrive as another WM_*BUTTONDOWN, never as
    // WM_*BUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = clickProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = clickClass;
    RegisterClassExW(&wc);
    wc.style = 0;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = editClass;
    RegisterClassExW(&wc);
    done = true;
}

} // namespace

std::string nameOf(UINT msg) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
        return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK:
        return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN:
        return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
        return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK:
        return "WM_RBUTTONDBLCLK";
    case WM_MBUTTONDOWN:
        return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP:
        return "WM_MBUTTONUP";
    case WM_MBUTTONDBLCLK:
        return "WM_MBUTTONDBLCLK";
    default:
        return "message " + std::to_string(msg);
    }
}

std::ostream& operator<<(std::ostream& out, const ButtonMessage& m) {
    return out << nameOf(m.msg) << " at (" << m.x << ", " << m.y << ")";
}

ClickWindow::ClickWindow(int x, int y, int width, int height) {
    registerClasses();
    hwnd = CreateWindowExW(0, clickClass, L"clicks", WS_POPUP, x, y, width, height, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    // The window keeps a bare pointer to this object, so the object must stay at its address until
    // DestroyWindow.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    pump(50);
}

ClickWindow::~ClickWindow() {
    DestroyWindow(hwnd);
    pump(20);
}

EditWindow::EditWindow() {
    registerClasses();
    hwnd = CreateWindowExW(0, editClass, L"typing", WS_OVERLAPPEDWINDOW, 100, 100, 600, 120,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10,
                           10, 560, 30, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    SetForegroundWindow(hwnd);
    // Focus goes to the control after activation, because DefWindowProcW gives it to the top-level
    // window when that is activated.
    SetFocus(edit);
    pump(100);
}

EditWindow::~EditWindow() {
    DestroyWindow(hwnd);
    pump(20);
}

std::wstring EditWindow::text() const {
    // One extra place takes the terminator, which GetWindowTextW writes but does not count: "ab"
    // needs 3, returns 2 and is cut to 2.
    std::wstring s(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    s.resize(static_cast<std::size_t>(GetWindowTextW(edit, s.data(), static_cast<int>(s.size()))));
    return s;
}

void EditWindow::clear() {
    SetWindowTextW(edit, L"");
}

void pump(int ms) {
    pumpUntil([] { return false; }, ms);
}

// The queue is emptied before done() is asked, and done() is asked before the clock, so even a
// timeout of 0 handles what is waiting and checks once.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Sleeps until new input or for 5 ms, so a condition that no message announces is still
        // noticed soon.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

} // namespace vantorello::testSupport
