// Plain Win32 windows that the tests of the whole program aim its input at, as a user's
// application would receive it, and a log of what they received:
//   windows_targets.exe DIR
// A pad that writes down every button message with its position, and a window holding one
// EDIT control whose text is written down at each change. DIR/targets.txt gets the screen
// rectangles of the pad and of the EDIT control, then "ready"; DIR/events.txt one line per
// event, each with the milliseconds since the program started:
//   1234.567 WM_LBUTTONDOWN 150 100     (client coordinates of the pad)
//   2345.678 text Grüße                (the EDIT control's whole text, UTF-8)
// Both files have Unix line ends. The program ends when the file DIR/quit appears, or after five
// minutes.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

#include "utf8text.h"

namespace {

using vantorello::testSupport::utf8;

std::FILE* events = nullptr;
LARGE_INTEGER frequency, started;

double milliseconds() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - started.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

const char* buttonName(UINT msg) {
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
    case WM_MBUTTONDOWN:
        return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP:
        return "WM_MBUTTONUP";
    default:
        return nullptr;
    }
}

LRESULT CALLBACK padProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (const char* name = buttonName(msg)) {
        std::fprintf(events, "%.3f %s %d %d\n", milliseconds(), name,
                     static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
        std::fflush(events);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

std::wstring textOf(HWND edit) {
    std::wstring s(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    s.resize(static_cast<std::size_t>(GetWindowTextW(edit, s.data(), static_cast<int>(s.size()))));
    return s;
}

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_targets DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    events = std::fopen((dir + "/events.txt").c_str(), "wb");
    if (!events)
        return 1;

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = padProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"VantorelloTestPad";
    RegisterClassExW(&wc);
    wc.style = 0;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"VantorelloTestEditHost";
    RegisterClassExW(&wc);

    // Right of the program's window, which opens near the middle of a 1280 x 1024 screen.
    const HWND pad = CreateWindowExW(0, L"VantorelloTestPad", L"pad", WS_POPUP | WS_BORDER, 760, 80,
                                     300, 200, nullptr, nullptr, instance, nullptr);
    const HWND host = CreateWindowExW(0, L"VantorelloTestEditHost", L"typing", WS_OVERLAPPEDWINDOW,
                                      700, 420, 500, 120, nullptr, nullptr, instance, nullptr);
    const HWND edit =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                        460, 30, host, nullptr, instance, nullptr);
    ShowWindow(pad, SW_SHOWNOACTIVATE);
    ShowWindow(host, SW_SHOWNORMAL);
    UpdateWindow(pad);
    UpdateWindow(host);

    RECT client;
    GetClientRect(pad, &client);
    POINT padOrigin{0, 0};
    ClientToScreen(pad, &padOrigin);
    RECT editRect;
    GetWindowRect(edit, &editRect);
    if (std::FILE* t = std::fopen((dir + "/targets.txt.part").c_str(), "wb")) {
        std::fprintf(t, "pad %ld %ld %ld %ld\n", padOrigin.x, padOrigin.y, client.right,
                     client.bottom);
        std::fprintf(t, "edit %ld %ld %ld %ld\n", editRect.left, editRect.top,
                     editRect.right - editRect.left, editRect.bottom - editRect.top);
        std::fprintf(t, "ready\n");
        std::fclose(t);
        // Complete or not there at all, for the test that waits for it.
        MoveFileExA((dir + "/targets.txt.part").c_str(), (dir + "/targets.txt").c_str(),
                    MOVEFILE_REPLACE_EXISTING);
    }

    std::wstring text;
    const std::string quit = dir + "/quit";
    const double end = milliseconds() + 300000;
    while (!exists(quit) && milliseconds() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        const std::wstring now = textOf(edit);
        if (now != text) {
            text = now;
            std::fprintf(events, "%.3f text %s\n", milliseconds(), utf8(text).c_str());
            std::fflush(events);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
    DestroyWindow(host);
    DestroyWindow(pad);
    std::fclose(events);
    return 0;
}
