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

bool samekey(std::string a, const char* b) {
    std::transform(a.begin(), a.end(), a.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return a == b;
}

void collect(const JsonValue& node, long long pid,
             std::vector<std::pair<const JsonValue*, bool>>& found, bool floating) {
    const JsonValue* p = node.member("pid");
    if (p && p->kind == JsonValue::Kind::number && static_cast<long long>(p->number) == pid)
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

bool configbindsf6(const std::string& config) {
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
            if (i < w.size() && (w[0] == "bindsym" ? samekey(w[i], "f6") : w[i] == "72"))
                return true;
        }
        depth += static_cast<int>(std::count(line.begin(), line.end(), '{'));
        depth -= static_cast<int>(std::count(line.begin(), line.end(), '}'));
        depth = std::max(depth, 0);
    }
    return false;
}

WindowFound findwindow(const std::string& tree, long long pid) {
    const auto root = parsejson(tree);
    if (!root)
        return {};
    std::vector<std::pair<const JsonValue*, bool>> found;
    collect(*root, pid, found, false);
    if (found.empty())
        return {};
    auto chosen = found.front();
    for (const auto& f : found)
        if (const JsonValue* focused = f.first->member("focused"); focused && focused->istrue())
            chosen = f;
    WindowFound w;
    if (const JsonValue* id = chosen.first->member("id"); id && id->kind == JsonValue::Kind::number)
        w.id = static_cast<long long>(id->number);
    w.floating = chosen.second;
    return w;
}

bool commandsucceeded(const std::string& answer) {
    const auto v = parsejson(answer);
    if (!v || v->kind != JsonValue::Kind::array || v->items.empty())
        return false;
    for (const JsonValue& result : v->items) {
        const JsonValue* success = result.member("success");
        if (!success || !success->istrue())
            return false;
    }
    return true;
}

bool subscribed(const std::string& answer) {
    const auto v = parsejson(answer);
    const JsonValue* success = v ? v->member("success") : nullptr;
    return success && success->istrue();
}

bool isbindingrun(const std::string& event, const std::string& command) {
    const auto v = parsejson(event);
    if (!v)
        return false;
    const JsonValue* change = v->member("change");
    const JsonValue* binding = v->member("binding");
    const JsonValue* cmd = binding ? binding->member("command") : nullptr;
    return change && change->text == "run" && cmd && cmd->text == command;
}

} // namespace sway

SwayControl::~SwayControl() {
    unbindhotkey();
}

bool SwayControl::open(const std::string& socket) {
    socket_ = socket;
    return commands_.open(socket);
}

bool SwayControl::bindhotkey() {
    if (bound_)
        return true;
    if (!commands_.isopen())
        return false;
    std::string answer;
    // The user's own F6 stays theirs.
    if (!commands_.ask(SwayIpc::getconfig, "", answer))
        return false;
    if (const auto config = parsejson(answer)) {
        const JsonValue* text = config->member("config");
        if (text && sway::configbindsf6(text->text))
            return false;
    }
    tag_ = "nop vantorello-hotkey-" + std::to_string(getpid());
    if (!events_.open(socket_))
        return false;
    if (!events_.ask(SwayIpc::subscribe, "[\"binding\"]", answer) || !sway::subscribed(answer)) {
        events_.close();
        return false;
    }
    if (!commands_.ask(SwayIpc::runcommand, "bindsym --no-repeat F6 " + tag_, answer) ||
        !sway::commandsucceeded(answer)) {
        events_.close();
        return false;
    }
    bound_ = true;
    return true;
}

void SwayControl::unbindhotkey() {
    if (!bound_)
        return;
    bound_ = false;
    std::string answer;
    commands_.ask(SwayIpc::runcommand, "unbindsym F6", answer);
    events_.close();
}

int SwayControl::takehotkeypresses() {
    int presses = 0;
    if (!bound_)
        return 0;
    events_.readevents([&](std::uint32_t type, const std::string& payload) {
        if (type == SwayIpc::bindingevent && sway::isbindingrun(payload, tag_))
            ++presses;
    });
    return presses;
}

bool SwayControl::setstayontop(bool ontop, long long pid) {
    if (!commands_.isopen())
        return false;
    std::string answer;
    if (ontop) {
        if (!commands_.ask(SwayIpc::gettree, "", answer))
            return false;
        const sway::WindowFound w = sway::findwindow(answer, pid);
        if (w.id < 0)
            return false;
        window_ = w.id;
        wasfloating_ = w.floating;
    }
    if (window_ < 0)
        return false;
    // The commands after a comma act on the same window.
    const std::string command = "[con_id=" + std::to_string(window_) + "] " +
                                (ontop          ? "floating enable, sticky enable"
                                 : wasfloating_ ? "sticky disable"
                                                : "sticky disable, floating disable");
    return commands_.ask(SwayIpc::runcommand, command, answer) && sway::commandsucceeded(answer);
}

} // namespace vantorello::wayland
