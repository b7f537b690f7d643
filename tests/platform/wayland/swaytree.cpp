#include "swaytree.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/wayland/jsonvalue.h"
#include "platform/wayland/swaycontrol.h"
#include "platform/wayland/swayipc.h"

namespace vantorello::waylandtest {

using wayland::JsonValue;

namespace {

long long integer(const JsonValue& node, const char* name) {
    const JsonValue* v = node.member(name);
    return v && v->kind == JsonValue::Kind::number ? static_cast<long long>(v->number) : 0;
}

void collect(const JsonValue& node, bool floating, std::vector<SwayWindow>& out) {
    if (node.member("pid")) {
        SwayWindow w;
        w.id = integer(node, "id");
        w.pid = integer(node, "pid");
        if (const JsonValue* name = node.member("name"))
            w.name = name->text;
        if (const JsonValue* rect = node.member("rect"))
            w.rect = {static_cast<std::int32_t>(integer(*rect, "x")),
                      static_cast<std::int32_t>(integer(*rect, "y")),
                      static_cast<std::int32_t>(integer(*rect, "width")),
                      static_cast<std::int32_t>(integer(*rect, "height"))};
        const JsonValue* focused = node.member("focused");
        w.focused = focused && focused->istrue();
        const JsonValue* sticky = node.member("sticky");
        w.sticky = sticky && sticky->istrue();
        w.floating = floating;
        out.push_back(w);
    }
    for (const char* list : {"nodes", "floating_nodes"})
        if (const JsonValue* children = node.member(list))
            for (const JsonValue& child : children->items)
                collect(child, std::string_view(list) == "floating_nodes", out);
}

} // namespace

std::vector<SwayWindow> swaywindows() {
    wayland::SwayIpc ipc;
    std::string answer;
    std::vector<SwayWindow> out;
    if (!ipc.open(wayland::SwayIpc::sessionsocket()) ||
        !ipc.ask(wayland::SwayIpc::gettree, "", answer))
        return out;
    if (const auto tree = wayland::parsejson(answer))
        collect(*tree, false, out);
    return out;
}

bool waitwindow(long long pid, SwayWindow& found,
                const std::function<bool(const SwayWindow&)>& test, int ms,
                const std::function<void()>& meanwhile) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        for (const SwayWindow& w : swaywindows())
            if (w.pid == pid && test(w)) {
                found = w;
                return true;
            }
        if (meanwhile)
            meanwhile();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool swaycommand(const std::string& command) {
    wayland::SwayIpc ipc;
    std::string answer;
    return ipc.open(wayland::SwayIpc::sessionsocket()) &&
           ipc.ask(wayland::SwayIpc::runcommand, command, answer) &&
           wayland::sway::commandsucceeded(answer);
}

long pixelat(int x, int y) {
    const std::string command =
        "grim -g '" + std::to_string(x) + "," + std::to_string(y) + " 1x1' -t ppm -";
    FILE* shot = popen(command.c_str(), "r");
    if (!shot)
        return -1;
    char buffer[256];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, shot);
    pclose(shot);
    // "P6", the size, the largest value, then the one pixel's three bytes.
    const std::string ppm(buffer, n);
    if (ppm.rfind("P6", 0) != 0 || ppm.size() < 3)
        return -1;
    const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + ppm.size() - 3);
    return (long{rgb[0]} << 16) | (long{rgb[1]} << 8) | rgb[2];
}

bool waitpixel(int x, int y, long colour, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (pixelat(x, y) == colour)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace vantorello::waylandtest
