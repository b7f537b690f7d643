// What UI Automation, the interface screen readers use on Windows, reports for a top-level
// window found by its caption:  windows_automationroot.exe CAPTION
// prints the element's name and automation id, one a line. Wine's client side answers this
// much across processes; walking into the window's children is beyond it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <string>

namespace {

// The node functions of uiautomationcore.dll, which MinGW's headers and libraries lack.
using Node = void*;
using NodeFromHandle = HRESULT(WINAPI*)(HWND, Node*);
using PropertyValue = HRESULT(WINAPI*)(Node, int, VARIANT*);
using NodeRelease = BOOL(WINAPI*)(Node);
constexpr int nameProperty = 30005;         // UIA_NamePropertyId
constexpr int automationIdProperty = 30011; // UIA_AutomationIdPropertyId

// Through void*: a function of the library as the type it has.
template <class Function> Function procedure(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(static_cast<std::size_t>(n - 1));
    return s;
}

std::string text(PropertyValue value, Node node, int property) {
    VARIANT v;
    VariantInit(&v);
    std::string out = "?";
    if (SUCCEEDED(value(node, property, &v)) && v.vt == VT_BSTR)
        out = utf8(v.bstrVal);
    VariantClear(&v);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_automationroot CAPTION\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    const auto fromHandle = procedure<NodeFromHandle>(core, "UiaNodeFromHandle");
    const auto value = procedure<PropertyValue>(core, "UiaGetPropertyValue");
    const auto release = procedure<NodeRelease>(core, "UiaNodeRelease");
    if (!fromHandle || !value || !release) {
        std::fprintf(stderr, "windows_automationroot: no UI Automation client here\n");
        return 1;
    }
    const HWND window = FindWindowA(nullptr, argv[1]);
    Node node = nullptr;
    if (!window || FAILED(fromHandle(window, &node)) || !node) {
        std::fprintf(stderr, "windows_automationroot: no element for \"%s\"\n", argv[1]);
        return 1;
    }
    std::printf("%s\n%s\n", text(value, node, nameProperty).c_str(),
                text(value, node, automationIdProperty).c_str());
    release(node);
    return 0;
}
