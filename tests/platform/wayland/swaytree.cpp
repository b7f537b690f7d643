/*
 * Gives the tests their outside view of sway: its window tree, the colours on screen, its
 * configuration and the key bindings it runs. Tree reads and commands each open a connection of
 * their own, while a BindingRuns keeps one open to collect events. The waiting functions poll
 * these sources against a steady clock and report a timeout as false. UserConfig puts lines into
 * the configuration file and has sway reload it, then restores the text it first read when it is
 * destroyed.
 */
#include "swaytree.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/wayland/jsonvalue.h"
#include "platform/wayland/swaycontrol.h"
#include "platform/wayland/swayipc.h"

namespace vantorello::waylandTest {

using wayland::JsonValue;

namespace {

// A missing member and one that is not a number both give 0, so callers cannot tell either from a
// real 0.
long long integer(const JsonValue& node, const char* name) {
    const JsonValue* v = node.member(name);
    return v && v->kind == JsonValue::Kind::Number ? static_cast<long long>(v->number) : 0;
}

// Walks the tree depth first and takes a node with a pid for a window. Whether it floats is
// decided by the list its parent holds it in, not by a member of the node.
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
        w.focused = focused && focused->isTrue();
        const JsonValue* sticky = node.member("sticky");
        w.sticky = sticky && sticky->isTrue();
        w.floating = floating;
        out.push_back(w);
    }
    for (const char* list : {"nodes", "floating_nodes"})
        if (const JsonValue* children = node.member(list))
            for (const JsonValue& child : children->items)
                collect(child, std::string_view(list) == "floating_nodes", out);
}

} // namespace

// An empty result can also mean that sway did not answer or that its answer did not parse.
std::vector<SwayWindow> swayWindows() {
    wayland::SwayIpc ipc;
    std::string answer;
    std::vector<SwayWindow> out;
    if (!ipc.open(wayland::SwayIpc::sessionSocket()) ||
        !ipc.ask(wayland::SwayIpc::GetTree, "", answer))
        return out;
    if (const auto tree = wayland::parseJson(answer))
        collect(*tree, false, out);
    return out;
}

// Looks at least once, even when ms is 0, and writes found only on success. A given meanwhile runs
// in place of the 20 ms pause, so it sets the pace of the polling.
bool waitWindow(long long pid, SwayWindow& found,
                const std::function<bool(const SwayWindow&)>& test, int ms,
                const std::function<void()>& meanwhile) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        for (const SwayWindow& w : swayWindows())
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

bool swayCommand(const std::string& command) {
    wayland::SwayIpc ipc;
    std::string answer;
    return ipc.open(wayland::SwayIpc::sessionSocket()) &&
           ipc.ask(wayland::SwayIpc::RunCommand, command, answer) &&
           wayland::sway::commandSucceeded(answer);
}

// Returns the colour as 0xRRGGBB, or -1, which no colour equals, when the capture gave no image.
long pixelAt(int x, int y) {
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
    // Counting back from the end spares parsing the header. The bytes must be unsigned, or values
    // from 128 up could turn negative; ff 00 ff gives 0xff00ff.
    const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + ppm.size() - 3);
    return (long{rgb[0]} << 16) | (long{rgb[1]} << 8) | rgb[2];
}

bool waitPixel(int x, int y, long colour, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (pixelAt(x, y) == colour)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

UserConfig::UserConfig(const std::string& lines) {
    const char* file = std::getenv("VANTORELLO_SWAY_CONFIG");
    m_file = file ? file : "";
    std::ifstream in(m_file);
    std::ostringstream text;
    text << in.rdbuf();
    m_original = text.str();
    // The order matters: change truncates the file, so it must not run when nothing was read, as
    // there would be no text to restore.
    m_ok = !m_original.empty() && change(lines);
}

UserConfig::~UserConfig() {
    if (!m_original.empty())
        change("");
}

// The lines follow the original text, not the previous call's, so each call replaces the last
// one's lines and an empty string restores the file.
bool UserConfig::change(const std::string& lines) {
    // The stream is a temporary, closed at the end of this statement, so the text is written out
    // before sway is told to reload.
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << m_original << lines;
    return swayCommand("reload");
}

std::string UserConfig::folder() const {
    return std::filesystem::path(m_file).parent_path().string();
}

// Construct this before pressing the key: sway sends events only to connections already
// subscribed.
BindingRuns::BindingRuns() {
    std::string answer;
    m_ok = m_ipc.open(wayland::SwayIpc::sessionSocket()) &&
           m_ipc.ask(wayland::SwayIpc::Subscribe, "[\"binding\"]", answer) &&
           wayland::sway::subscribed(answer);
}

// Runs of other commands that arrive meanwhile are read and dropped, so a later wait will not find
// them.
bool BindingRuns::wait(const std::string& command, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    bool seen = false;
    while (!seen) {
        // Worked out anew each round, so a stream of other events cannot stretch the wait past ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || !m_ipc.isOpen())
            return false;
        pollfd p{m_ipc.fd(), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
        m_ipc.readEvents([&](std::uint32_t type, const std::string& payload) {
            if (type == wayland::SwayIpc::BindingEvent &&
                wayland::sway::isBindingRun(payload, command))
                seen = true;
        });
    }
    return true;
}

} // namespace vantorello::waylandTest
