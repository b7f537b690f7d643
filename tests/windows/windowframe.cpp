// What the frame of a top-level window lets the user do, as Windows draws it:
//   windows_windowframe.exe CAPTION
// writes "maximise" when the frame has a maximise box, "resize" when its border resizes the
// window, each on a line of its own, or "fixed" when it has neither; exits with 1 when no
// window has that caption.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) {
        std::fprintf(stderr, "usage: windows_windowframe.exe CAPTION\n");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window)
        return 1;
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const bool maximise = (style & WS_MAXIMIZEBOX) != 0;
    const bool resize = (style & WS_THICKFRAME) != 0;
    if (maximise)
        std::printf("maximise\n");
    if (resize)
        std::printf("resize\n");
    if (!maximise && !resize)
        std::printf("fixed\n");
    return 0;
}
