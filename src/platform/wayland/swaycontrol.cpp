#include "swaycontrol.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "jsonvalue.h"

namespace vantorello::wayland {

namespace sway {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool sameKey(std::string a, const char* b) {
    std::transform(a.begin(), a.end(), a.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return a == b;
}

void collect(const JsonValue& node, long long pid,
             std::vector<std::pair<const JsonValue*, bool>>& found, bool floating) {
    const JsonValue* p = node.member("pid");
    if (p && p->kind == JsonValue::Kind::Number && static_cast<long long>(p->number) == pid)
        found.emplace_back(&node, floating);
    for (const char* list : {"nodes", "floating_nodes"}) {
        const JsonValue* children = node.member(list);
        if (!children)
            continue;
        for (const JsonValue& child : children->items)
            collect(child, pid, found, std::string_view(list) == "floating_nodes");
    }
}

} // namespace

bool configBindsF6(const std::string& config) {
    std::istringstream in(config);
    std::string line;
    int depth = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (depth == 0 && (w[0] == "bindsym" || w[0] == "bindcode")) {
            std::size_t i = 1;
            while (i < w.size() && w[i].rfind("--", 0) == 0)
                ++i;
            // bindcode names the key by its X key code, F6 being 72.
            if (i < w.size() && (w[0] == "bindsym" ? sameKey(w[i], "f6") : w[i] == "72"))
                return true;
        }
        depth += static_cast<int>(std::count(line.begin(), line.end(), '{'));
        depth -= static_cast<int>(std::count(line.begin(), line.end(), '}'));
        depth = std::max(depth, 0);
    }
    return false;
}

WindowFound findWindow(const std::string& tree, long long pid) {
    const auto root = parseJson(tree);
    if (!root)
        return {};
    std::vector<std::pair<const JsonValue*, bool>> found;
    collect(*root, pid, found, false);
    if (found.empty())
        return {};
    auto chosen = found.front();
    for (const auto& f : found)
        if (const JsonValue* focused = f.first->member("focused"); focused && focused->isTrue())
            chosen = f;
    WindowFound w;
    if (const JsonValue* id = chosen.first->member("id"); id && id->kind == JsonValue::Kind::Number)
        w.id = static_cast<long long>(id->number);
    w.floating = chosen.second;
    return w;
}

bool commandSucceeded(const std::string& answer) {
    const auto v = parseJson(answer);
    if (!v || v->kind != JsonValue::Kind::Array || v->items.empty())
        return false;
    for (const JsonValue& result : v->items) {
        const JsonValue* success = result.member("success");
        if (!success || !success->isTrue())
            return false;
    }
    return true;
}

bool subscribed(const std::string& answer) {
    const auto v = parseJson(answer);
    const JsonValue* success = v ? v->member("success") : nullptr;
    return success && success->isTrue();
}

bool isBindingRun(const std::string& event, const std::string& command) {
    const auto v = parseJson(event);
    if (!v)
        return false;
    const JsonValue* change = v->member("change");
    const JsonValue* binding = v->member("binding");
    const JsonValue* cmd = binding ? binding->member("command") : nullptr;
    return change && change->text == "run" && cmd && cmd->text == command;
}

} // namespace sway

SwayControl::~SwayControl() {
    unbindHotkey();
}

bool SwayControl::open(const std::string& socket) {
    m_socket = socket;
    return m_commands.open(socket);
}

bool SwayControl::bindHotkey() {
    if (m_bound)
        return true;
    if (!m_commands.isOpen())
        return false;
    std::string answer;
    // The user's own F6 stays theirs.
    if (!m_commands.ask(SwayIpc::GetConfig, "", answer))
        return false;
    if (const auto config = parseJson(answer)) {
        const JsonValue* text = config->member("config");
        if (text && sway::configBindsF6(text->text))
            return false;
    }
    m_tag = "nop vantorello-hotkey-" + std::to_string(getpid());
    if (!m_events.open(m_socket))
        return false;
    if (!m_events.ask(SwayIpc::Subscribe, "[\"binding\"]", answer) || !sway::subscribed(answer)) {
        m_events.close();
        return false;
    }
    if (!m_commands.ask(SwayIpc::RunCommand, "bindsym --no-repeat F6 " + m_tag, answer) ||
        !sway::commandSucceeded(answer)) {
        m_events.close();
        return false;
    }
    m_bound = true;
    return true;
}

void SwayControl::unbindHotkey() {
    if (!m_bound)
        return;
    m_bound = false;
    std::string answer;
    m_commands.ask(SwayIpc::RunCommand, "unbindsym F6", answer);
    m_events.close();
}

int SwayControl::takeHotkeyPresses() {
    int presses = 0;
    if (!m_bound)
        return 0;
    m_events.readEvents([&](std::uint32_t type, const std::string& payload) {
        if (type == SwayIpc::BindingEvent && sway::isBindingRun(payload, m_tag))
            ++presses;
    });
    return presses;
}

bool SwayControl::setStayOnTop(bool onTop, long long pid) {
    if (!m_commands.isOpen())
        return false;
    std::string answer;
    if (onTop) {
        if (!m_commands.ask(SwayIpc::GetTree, "", answer))
            return false;
        const sway::WindowFound w = sway::findWindow(answer, pid);
        if (w.id < 0)
            return false;
        m_window = w.id;
        m_wasFloating = w.floating;
    }
    if (m_window < 0)
        return false;
    // The commands after a comma act on the same window.
    const std::string command = "[con_id=" + std::to_string(m_window) + "] " +
                                (onTop           ? "floating enable, sticky enable"
                                 : m_wasFloating ? "sticky disable"
                                                 : "sticky disable, floating disable");
    return m_commands.ask(SwayIpc::RunCommand, command, answer) && sway::commandSucceeded(answer);
}

} // namespace vantorello::wayland
