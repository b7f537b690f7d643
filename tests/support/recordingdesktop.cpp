#include "recordingdesktop.h"

#include <sstream>
#include <type_traits>

#include "platform/uslayout.h"

namespace vantorello::testsupport {

namespace {
template <typename T> void put(std::ostream& out, const T& value) {
    if constexpr (std::is_integral_v<T>)
        out << ' ' << static_cast<long long>(value); // bytes as numbers, not characters
    else
        out << ' ' << value;
}
// The call's name and its arguments, separated by blanks.
template <typename... Args> std::string call(const char* name, const Args&... args) {
    std::ostringstream out;
    out << name;
    (put(out, args), ...);
    return out.str();
}
std::string text(const char* s) {
    return s ? std::string("\"") + s + "\"" : "null";
}
bool islookup(const std::string& call) {
    for (const char* prefix :
         {"GetCursorPos", "VkKeyScanA", "CharToOemA", "OemKeyScan", "MapVirtualKeyA"})
        if (call.rfind(prefix, 0) == 0)
            return true;
    return false;
}
} // namespace

std::vector<std::string> RecordingDesktop::effects() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (!islookup(c))
            out.push_back(c);
    return out;
}

bool RecordingDesktop::GetCursorPos(Point& p) {
    calls.push_back("GetCursorPos");
    p = pointer;
    return true;
}

bool RecordingDesktop::SetCursorPos(std::int32_t x, std::int32_t y) {
    calls.push_back("SetCursorPos " + std::to_string(x) + " " + std::to_string(y));
    pointer = {x, y};
    return true;
}

void RecordingDesktop::mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy,
                                   std::int32_t data, std::uintptr_t extra) {
    if (dx || dy || data || extra)
        calls.push_back(call("mouse_event", flags, dx, dy, data, extra));
    else
        calls.push_back(call("mouse_event", flags));
}

void RecordingDesktop::keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                                   std::uintptr_t extra) {
    if (extra)
        calls.push_back(call("keybd_event", vk, scan, flags, extra));
    else
        calls.push_back(call("keybd_event", vk, scan, flags));
}

std::int16_t RecordingDesktop::VkKeyScanA(char ch) {
    calls.push_back("VkKeyScanA " + std::to_string(static_cast<unsigned char>(ch)));
    const auto key = uslayout::keyfor(ch);
    if (!key)
        return -1;
    return static_cast<std::int16_t>(key->vk | (key->shift ? 0x100 : 0));
}

bool RecordingDesktop::CharToOemA(const char* src, char* dst) {
    calls.push_back("CharToOemA " + std::to_string(static_cast<unsigned char>(*src)));
    *dst = *src;
    return true;
}

std::uint32_t RecordingDesktop::OemKeyScan(std::uint16_t oem) {
    calls.push_back("OemKeyScan " + std::to_string(oem));
    const auto key = uslayout::keyfor(static_cast<char>(oem));
    if (oem > 0xFF || !key)
        return 0xFFFFFFFF;
    return key->scan | (key->shift ? 0x10000u : 0u);
}

std::uint32_t RecordingDesktop::MapVirtualKeyA(std::uint32_t code, std::uint32_t maptype) {
    calls.push_back("MapVirtualKeyA " + std::to_string(code) + " " + std::to_string(maptype));
    return code == VK_SHIFT && maptype == MAPVK_VK_TO_VSC ? uslayout::shiftscan : 0;
}

void RecordingDesktop::Sleep(std::uint32_t ms) {
    calls.push_back("Sleep " + std::to_string(ms));
}

bool RecordingDesktop::SetCapture(WindowHandle window) {
    calls.push_back("SetCapture " + std::to_string(window));
    return !capturefails;
}

bool RecordingDesktop::ReleaseCapture() {
    calls.push_back("ReleaseCapture");
    return true;
}

bool RecordingDesktop::SetWindowPos(WindowHandle window, std::intptr_t insertafter, int x, int y,
                                    int cx, int cy, std::uint32_t flags) {
    calls.push_back(call("SetWindowPos", window, insertafter, x, y, cx, cy, flags));
    return true;
}

std::intptr_t RecordingDesktop::ShellExecuteA(WindowHandle window, const char* verb,
                                              const char* file, const char* parameters,
                                              const char* directory, int showcmd) {
    calls.push_back(call("ShellExecuteA", window, text(verb), text(file), text(parameters),
                         text(directory), showcmd));
    return 42;
}

void RecordingDesktop::typeunicode(char32_t codepoint) {
    calls.push_back("typeunicode " + std::to_string(static_cast<std::uint32_t>(codepoint)));
}

void RecordingDesktop::begintyping() {
    calls.push_back("begintyping");
}
void RecordingDesktop::endtyping() {
    calls.push_back("endtyping");
}

bool RecordingDesktop::registerhotkey(WindowHandle window) {
    calls.push_back("registerhotkey " + std::to_string(window));
    return true;
}

void RecordingDesktop::unregisterhotkey() {
    calls.push_back("unregisterhotkey");
}

} // namespace vantorello::testsupport
