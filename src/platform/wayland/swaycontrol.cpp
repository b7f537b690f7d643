/*
 * Drives sway over two connections: m_commands for questions and commands with an answer, and
 * m_events for the events subscribed to, so that the two never mix. open must succeed first;
 * bindHotkey then opens the events connection, takeHotkeyNews drains it and repairs the binding
 * after a reload, and unbindHotkey closes it. m_wanted says that a key was asked for and granted,
 * m_bound that sway holds it at present; they differ when a reload took the key away. The
 * functions in the sway namespace turn JSON answers into plain results, and text that does not
 * parse counts as a failure or an empty result.
 */
#include "swaycontrol.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "jsonvalue.h"
#include "swayconfig.h"

namespace vantorello::wayland {

namespace sway {

namespace {

// Walks the tree depth first, a node before its children, so the first entry is the first window
// in tree order. The flag tells which list directly holds the node. The entries point into the
// parsed tree, which must outlive them.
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
    // Without a numeric id w.id stays -1, which setStayOnTop takes as no window.
    if (const JsonValue* id = chosen.first->member("id"); id && id->kind == JsonValue::Kind::Number)
        w.id = static_cast<long long>(id->number);
    w.floating = chosen.second;
    return w;
}

// sway answers with one result per command, so a chain such as mode, bindsym, mode succeeds only
// if all three did. An empty list counts as failure.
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

// Compares the whole command, so the process id in the tag keeps other copies' presses and the
// user's own bindings out.
bool isBindingRun(const std::string& event, const std::string& command) {
    const auto v = parseJson(event);
    if (!v)
        return false;
    const JsonValue* change = v->member("change");
    const JsonValue* binding = v->member("binding");
    const JsonValue* cmd = binding ? binding->member("command") : nullptr;
    return change && change->text == "run" && cmd && cmd->text == command;
}

bool isReload(const std::string& event) {
    const auto v = parseJson(event);
    const JsonValue* change = v ? v->member("change") : nullptr;
    return change && change->text == "reload";
}

std::string bindingMode(const std::string& answer) {
    const auto v = parseJson(answer);
    const JsonValue* name = v ? v->member("name") : nullptr;
    return name && name->kind == JsonValue::Kind::String ? name->text : "";
}

} // namespace sway

SwayControl::~SwayControl() {
    unbindHotkey();
}

bool SwayControl::open(const std::string& socket) {
    m_socket = socket;
    return m_commands.open(socket);
}

bool SwayControl::userBinds(const std::string& key) {
    std::string answer;
    if (!m_commands.ask(SwayIpc::GetConfig, "", answer))
        return true; // sway is gone or says nothing: nothing to bind
    const auto config = parseJson(answer);
    const JsonValue* text = config ? config->member("config") : nullptr;
    if (!text)
        return false;
    const long long compositor = m_commands.peerProcess();
    // An unknown process is -1 here, which makes configPlace fall back to this process's
    // environment.
    const sway::ConfigPlace place = sway::configPlace(static_cast<pid_t>(compositor));
    return sway::configBindsKey(text->text, place.file, place.home, key);
}

namespace {

std::string quotedMode(const std::string& mode) {
    std::string out = "\"";
    for (char c : mode) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool SwayControl::runInDefaultMode(const std::string& command) {
    std::string answer;
    std::string mode = "default";
    if (m_commands.ask(SwayIpc::GetBindingState, "", answer))
        mode = sway::bindingMode(answer);
    // In the mode resize, bindsym F6 nop becomes mode default; bindsym F6 nop; mode "resize", sent
    // as one message. An unreadable mode is treated as the default one.
    const std::string whole = mode.empty() || mode == "default"
                                  ? command
                                  : "mode default; " + command + "; mode " + quotedMode(mode);
    return m_commands.ask(SwayIpc::RunCommand, whole, answer) && sway::commandSucceeded(answer);
}

bool SwayControl::bindHotkey(const std::string& key) {
    if (m_wanted && key == m_key)
        return m_bound;
    if (!m_commands.isOpen())
        return false;
    // Another copy of the program that holds this key keeps it.
    KeyLock lock;
    // The lock file is named after the canonical spelling, so that Mod4+F6 and Super+F6 contend
    // for the same file.
    const std::string keyName = sway::canonicalName(sway::parseBoundKey(key, false));
    if (!lock.take(m_socket + ".vantorello-" + keyName + ".lock"))
        return false;
    // The user's own binding stays theirs.
    if (userBinds(key))
        return false;
    std::string answer;
    // Subscribed before the key is bound, so that no press is missed. A connection still open from
    // an earlier key is used again, along with its tag.
    if (!m_events.isOpen()) {
        m_tag = "nop vantorello-hotkey-" + std::to_string(getpid());
        if (!m_events.open(m_socket) ||
            !m_events.ask(SwayIpc::Subscribe, "[\"binding\", \"workspace\", \"shutdown\"]",
                          answer) ||
            !sway::subscribed(answer)) {
            m_events.close();
            return false;
        }
    }
    if (!runInDefaultMode("bindsym --no-repeat " + key + " " + m_tag)) {
        // With an earlier key still held, the connection is needed for that one and stays open.
        if (!m_wanted)
            m_events.close();
        return false;
    }
    // The key held before is given back only now that the new one is held.
    if (m_wanted && m_bound)
        runInDefaultMode("unbindsym " + m_key);
    // m_lock has guarded the old key until here; each failure above returns before the lock or the
    // key is touched.
    m_lock.takeOver(lock);
    m_key = key;
    m_wanted = true;
    m_bound = true;
    return true;
}

void SwayControl::unbindHotkey() {
    if (!m_wanted)
        return;
    if (m_bound)
        runInDefaultMode("unbindsym " + m_key);
    m_wanted = false;
    m_bound = false;
    m_events.close();
    m_lock.release();
}

SwayControl::HotkeyNews SwayControl::takeHotkeyNews() {
    HotkeyNews news;
    if (!m_wanted)
        return news;
    bool gone = false;
    const bool open = m_events.readEvents([&](std::uint32_t type, const std::string& payload) {
        if (type == SwayIpc::BindingEvent && m_bound && sway::isBindingRun(payload, m_tag))
            ++news.presses;
        else if (type == SwayIpc::WorkspaceEvent && sway::isReload(payload))
            news.reloaded = true;
        else if (type == SwayIpc::ShutdownEvent)
            gone = true;
    });
    // Clearing m_bound first makes unbindHotkey skip the unbind command and only close and
    // release. Presses counted before the shutdown are still returned.
    if (!open || gone) {
        // sway is going: nothing is bound any more, and nothing is to be given back.
        m_bound = false;
        unbindHotkey();
        return news;
    }
    if (!news.reloaded)
        return news;
    // A reload forgets what clients bound: the key is bound again unless the user's
    // configuration has it now.
    const bool wasBound = m_bound;
    // Done once after all events are read, however many reloads they held. m_wanted stays set when
    // the key is lost, so a later reload can regain it; wasBound false and m_bound true gives
    // regained.
    m_bound = !userBinds(m_key) && runInDefaultMode("bindsym --no-repeat " + m_key + " " + m_tag);
    news.lost = wasBound && !m_bound;
    news.regained = !wasBound && m_bound;
    return news;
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
        // Remembered for the call that turns it off, which uses this id and ignores pid. A window
        // that was tiled is tiled again then, one that was floating only loses sticky.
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
