/*
 * Works out whether a sway configuration already binds a key. configPlace finds a compositor's
 * main file and home; configBindsKey feeds the main file's text to a ConfigReader and compares the
 * bindings left at the end with the wanted key through sameKey. The reader goes through the text
 * in order, since a later set, bind or unbind changes what earlier lines left, and an include
 * reads the other file on the spot with the same variables and bindings. Keys are compared as
 * BoundKey values, so Mod4+F6 and super+f6 come out equal.
 */
#include "swayconfig.h"

#include <unistd.h>
#include <wordexp.h>

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace vantorello::wayland::sway {

namespace {

enum Modifier : unsigned {
    Shift = 1,
    Lock = 2,
    Control = 4,
    Alt = 8,
    Mod2 = 16,
    Mod3 = 32,
    Super = 64,
    Mod5 = 128,
};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Synonyms share a bit, so Mod4 and Super cannot be told apart afterwards. 0 means the name is not
// in the table.
unsigned modifierBit(const std::string& name) {
    static const struct {
        const char* name;
        unsigned bit;
    } names[] = {{"shift", Shift},     {"lock", Lock},  {"caps", Lock},   {"ctrl", Control},
                 {"control", Control}, {"mod1", Alt},   {"alt", Alt},     {"mod2", Mod2},
                 {"mod3", Mod3},       {"mod4", Super}, {"super", Super}, {"mod5", Mod5}};
    const std::string l = lowered(name);
    for (const auto& n : names)
        if (l == n.name)
            return n.bit;
    return 0;
}

// Words as sway splits a command: at blanks, a quoted word being one word without its quotes.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        // A quote counts only at the start of a word: "a b" is one word, while x"a b" splits into
        // x"a and b". An unclosed quote runs to the end of the line.
        if (line[i] == '"' || line[i] == '\'') {
            const char quote = line[i++];
            while (i < line.size() && line[i] != quote)
                word += line[i++];
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        out.push_back(word);
    }
    return out;
}

// What follows the first n words of the line, as written.
std::string after(const std::string& line, std::size_t n) {
    // For "set $mod Mod4" and n = 2, i goes from 0 to 3 and then to 8, and the rest is trimmed to
    // Mod4. With nothing after the nth word the result is empty.
    std::size_t i = 0;
    for (std::size_t w = 0; w < n; ++w) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos)
            return "";
        i = line.find_first_of(" \t", i);
        if (i == std::string::npos)
            return "";
    }
    return trimmed(line.substr(i));
}

// Every key code that gives the keysym on the default layout (the one sway starts with).
bool codeGivesKeysym(int code, unsigned keysym) {
    struct Keymap {
        xkb_context* context = nullptr;
        xkb_keymap* keymap = nullptr;
        ~Keymap() {
            xkb_keymap_unref(keymap);
            xkb_context_unref(context);
        }
    };
    // Compiled on the first call only and kept until the program ends. A failed compile leaves
    // keymap null, and then no code matches.
    static const std::unique_ptr<Keymap> defaults = [] {
        auto k = std::make_unique<Keymap>();
        k->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (k->context)
            k->keymap = xkb_keymap_new_from_names(k->context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
        return k;
    }();
    if (!defaults->keymap || code < 0)
        return false;
    const auto keycode = static_cast<xkb_keycode_t>(code);
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(defaults->keymap, keycode, 0);
    // Levels are what Shift and the like select: a key with a and A matches a wanted a on either,
    // as both fold to a. A code the keymap lacks has no levels.
    for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t* syms = nullptr;
        const int n = xkb_keymap_key_get_syms_by_level(defaults->keymap, keycode, 0, level, &syms);
        for (int i = 0; i < n; ++i)
            if (xkb_keysym_to_lower(syms[i]) == keysym)
                return true;
    }
    return false;
}

struct Binding {
    std::string mode;
    bool release = false;
    BoundKey key;
};

// Stricter than sameKey: it decides which entry a later line replaces or removes, so a bindsym and
// a bindcode for one physical key stay two entries.
bool identical(const BoundKey& a, const BoundKey& b) {
    return a.modifiers == b.modifiers && a.otherModifiers == b.otherModifiers && a.code == b.code &&
           a.keysym == b.keysym && a.name == b.name;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Wraps the text in single quotes, in which wordexp expands nothing. A single quote inside closes
// the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quotedForShell(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Carries what the files of one configuration share: variables, bindings and the real paths seen.
// read can re-enter itself through handle, include and readFileOnce.
class ConfigReader {
  public:
    explicit ConfigReader(std::string home) : m_home(std::move(home)) {}

    void read(const std::string& text, const std::string& folder, int depth) {
        std::istringstream in(text);
        std::string raw;
        std::vector<std::string> blocks;
        std::string line;
        while (std::getline(in, raw)) {
            // A backslash at the end joins the next line.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            if (!raw.empty() && raw.back() == '\\') {
                raw.pop_back();
                line += raw;
                continue;
            }
            line = trimmed(line + raw);
            const std::string current = line;
            line.clear();
            if (current.empty() || current[0] == '#')
                continue;
            if (current == "}") {
                if (!blocks.empty())
                    blocks.pop_back();
                continue;
            }
            if (current.back() == '{') {
                // The block's head is put before each line inside it, so that handle sees flat
                // commands: Left exit inside bindsym { inside mode "resize" { becomes mode
                // "resize" bindsym Left exit.
                blocks.push_back(trimmed(current.substr(0, current.size() - 1)));
                continue;
            }
            std::string command;
            for (const std::string& b : blocks)
                command += b + " ";
            command += current;
            handle(command, folder, depth);
        }
    }

    void readFileOnce(const std::string& path, int depth) {
        char resolved[PATH_MAX];
        // realpath resolves links and dots, so a file reached by two paths counts as one. It
        // enters the set before it is read, which also stops a file that includes itself.
        if (!realpath(path.c_str(), resolved) || !m_seen.insert(resolved).second)
            return;
        std::ifstream probe(resolved);
        if (!probe)
            return;
        read(readFile(resolved), folderOf(resolved), depth);
    }

    // For the main file, whose text the caller supplies: an include that leads back to it then
    // reads nothing.
    void markSeen(const std::string& path) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved))
            m_seen.insert(resolved);
    }

    const std::vector<Binding>& bindings() const { return m_bindings; }

  private:
    // sway takes, at each $, the longest variable name that fits.
    std::string replaceVariables(const std::string& text) const {
        std::string out;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] != '$') {
                out += text[i++];
                continue;
            }
            // With $m and $mod both set, $mod+F6 must take $mod, as $m would leave od+F6 behind
            // its value. The value is not searched again, since it was expanded when it was set; a
            // $ that starts no known name stays.
            const std::string* best = nullptr;
            const std::string* value = nullptr;
            for (const auto& [name, v] : m_variables)
                if (text.compare(i, name.size(), name) == 0 &&
                    (!best || name.size() > best->size())) {
                    best = &name;
                    value = &v;
                }
            if (best) {
                out += *value;
                i += best->size();
            } else {
                out += text[i++];
            }
        }
        return out;
    }

    void handle(const std::string& command, const std::string& folder, int depth) {
        std::vector<std::string> w = words(command);
        if (w.empty())
            return;
        // Checked before expansion, as the name itself must stay: with $mod already Mod4, set $mod
        // Mod1 would otherwise turn into set Mod4 Mod1. The value is expanded now, so later
        // changes to variables it used do not reach it.
        if (w[0] == "set") {
            // sway refuses a name without its $.
            if (w.size() >= 2 && w[1].size() > 1 && w[1][0] == '$')
                m_variables[w[1]] = replaceVariables(after(command, 2));
            return;
        }
        const std::string expanded = replaceVariables(command);
        w = words(expanded);
        if (w[0] == "include" && w.size() >= 2) {
            include(after(expanded, 1), folder, depth);
            return;
        }
        std::string mode = "default";
        std::size_t i = 0;
        // Only a mode name with more words after it can hold a binding: mode "resize" bindsym Left
        // exit leaves i at bindsym.
        if (w[0] == "mode") {
            i = 1;
            if (i < w.size() && w[i] == "--pango_markup")
                ++i;
            if (i + 1 >= w.size())
                return; // a switch of mode, no binding
            mode = w[i++];
        }
        const std::string& verb = w[i];
        const bool bind = verb == "bindsym" || verb == "bindcode";
        const bool unbind = verb == "unbindsym" || verb == "unbindcode";
        if (!bind && !unbind)
            return;
        Binding b;
        b.mode = mode;
        ++i;
        for (; i < w.size() && w[i].rfind("--", 0) == 0; ++i)
            if (w[i] == "--release")
                b.release = true;
        if (i >= w.size())
            return;
        b.key = parseBoundKey(w[i], verb.find("code") != std::string::npos);
        const auto same = [&](const Binding& o) {
            return o.mode == b.mode && o.release == b.release && identical(o.key, b.key);
        };
        // The old entry goes in both cases: an unbind needs no more, and a bind adds its own at
        // the end, so the list holds no two identical bindings.
        m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(), same),
                         m_bindings.end());
        if (bind)
            m_bindings.push_back(b);
    }

    void include(std::string path, const std::string& folder, int depth) {
        // The main text has depth 0 and an include adds 1, so files down to depth 16 are read, but
        // their own includes are not followed.
        if (depth >= 16 || path.empty())
            return;
        if (path == "~" || path.rfind("~/", 0) == 0) {
            if (m_home.empty())
                return;
            path = quotedForShell(m_home) + path.substr(1);
        } else if (path[0] != '/' && path[0] != '~') {
            if (folder.empty())
                return;
            path = quotedForShell(folder) + "/" + path;
        }
        // Globs and the environment's variables as sway expands them, never a command.
        wordexp_t found;
        if (wordexp(path.c_str(), &found, WRDE_NOCMD) != 0)
            return;
        // Copied out before wordfree releases the words. A pattern that fits no file comes back as
        // itself and then fails in realpath.
        std::vector<std::string> files(found.we_wordv, found.we_wordv + found.we_wordc);
        wordfree(&found);
        for (const std::string& f : files)
            readFileOnce(f, depth + 1);
    }

    std::string m_home;
    std::vector<Binding> m_bindings;
    std::set<std::string> m_seen;
    std::map<std::string, std::string> m_variables;
};

// Splits the /proc files whose entries end in a zero byte. The last terminator adds no entry, but
// an empty one in the middle is kept, so that an option stays next to its value.
std::vector<std::string> nulSeparated(const std::string& path) {
    const std::string text = readFile(path);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        out.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

bool readable(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

} // namespace

// The part after the last + is the key, those before it are modifiers: Mod4+Shift+F6 gives 64 | 1
// = 65 and F6. Modifier names without a bit are lowered and sorted, so their order makes no
// difference.
BoundKey parseBoundKey(const std::string& text, bool byCode) {
    BoundKey key;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        if (plus == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, plus - start));
        start = plus + 1;
    }
    std::vector<std::string> others;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (const unsigned bit = modifierBit(parts[i]))
            key.modifiers |= bit;
        else
            others.push_back(lowered(parts[i]));
    }
    std::sort(others.begin(), others.end());
    for (const std::string& o : others)
        key.otherModifiers += o + "+";
    const std::string& last = parts.back();
    if (byCode) {
        const bool digits = !last.empty() && std::all_of(last.begin(), last.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        // At most five digits, so that atoi cannot overflow.
        key.code = digits && last.size() < 6 ? std::atoi(last.c_str()) : -1;
        key.name = lowered(last);
        // A negative code would mean a bindsym to sameKey and canonicalName.
        if (key.code < 0)
            key.code = INT_MAX; // a code sway cannot read matches nothing
        return key;
    }
    key.keysym = xkb_keysym_from_name(last.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    key.name = lowered(last);
    return key;
}

// Modifiers must match exactly, so an additional Lock makes another key. Only found may be a
// bindcode; wanted is taken by keysym or name. The names decide when either keysym is 0.
bool sameKey(const BoundKey& wanted, const BoundKey& found) {
    if (wanted.modifiers != found.modifiers || wanted.otherModifiers != found.otherModifiers)
        return false;
    if (found.code >= 0)
        return wanted.keysym != 0 && codeGivesKeysym(found.code, wanted.keysym);
    if (wanted.keysym != 0 && found.keysym != 0)
        return wanted.keysym == found.keysym;
    return wanted.name == found.name;
}

// Follows the order of the table, not of the text: mod1+ctrl+f6 gives Control+Alt+F6.
// otherModifiers already has a + after each name.
std::string canonicalName(const BoundKey& key) {
    std::string out;
    static const struct {
        unsigned bit;
        const char* name;
    } order[] = {{Shift, "Shift"}, {Lock, "Lock"}, {Control, "Control"}, {Alt, "Alt"},
                 {Mod2, "Mod2"},   {Mod3, "Mod3"}, {Super, "Super"},     {Mod5, "Mod5"}};
    for (const auto& o : order)
        if (key.modifiers & o.bit)
            out += std::string(o.name) + "+";
    out += key.otherModifiers;
    char name[64];
    if (key.code >= 0)
        out += std::to_string(key.code);
    else if (key.keysym && xkb_keysym_get_name(key.keysym, name, sizeof name) > 0)
        out += name;
    else
        out += key.name;
    return out;
}

bool configBindsKey(const std::string& mainText, const std::string& mainFile,
                    const std::string& home, const std::string& key) {
    const BoundKey wanted = parseBoundKey(key, false);
    ConfigReader reader(home);
    // sway reads a file once, the main one too.
    if (!mainFile.empty())
        reader.markSeen(mainFile);
    reader.read(mainText, mainFile.empty() ? "" : folderOf(mainFile), 0);
    const auto& b = reader.bindings();
    return std::any_of(b.begin(), b.end(),
                       [&](const Binding& binding) { return sameKey(wanted, binding.key); });
}

// Reads the compositor's environment and command line from /proc. If the process is unknown or its
// environment unreadable, this process's HOME and XDG_CONFIG_HOME stand in and no -c is looked
// for.
ConfigPlace configPlace(pid_t compositor) {
    ConfigPlace place;
    std::string home, configHome;
    std::string given;
    const std::string proc = "/proc/" + std::to_string(compositor);
    const std::vector<std::string> environment =
        compositor > 0 ? nulSeparated(proc + "/environ") : std::vector<std::string>{};
    if (compositor > 0 && !environment.empty()) {
        for (const std::string& setting : environment) {
            if (setting.rfind("HOME=", 0) == 0)
                home = setting.substr(5);
            else if (setting.rfind("XDG_CONFIG_HOME=", 0) == 0)
                configHome = setting.substr(16);
        }
        const std::vector<std::string> arguments = nulSeparated(proc + "/cmdline");
        // Entry 0 is the program's name. When several files are given, the last one wins.
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            const std::string& a = arguments[i];
            if ((a == "-c" || a == "--config") && i + 1 < arguments.size())
                given = arguments[++i];
            else if (a.rfind("--config=", 0) == 0)
                given = a.substr(9);
            else if (a.rfind("-c", 0) == 0 && a.size() > 2 && a[1] == 'c')
                given = a.substr(2);
        }
        if (!given.empty() && given[0] != '/') {
            char cwd[PATH_MAX];
            // A relative path starts from the compositor's folder, not this process's. readlink
            // adds no terminator, so its length is used; if it fails, given turns empty and the
            // usual places are tried.
            const ssize_t n = readlink((proc + "/cwd").c_str(), cwd, sizeof cwd - 1);
            given = n > 0 ? std::string(cwd, static_cast<std::size_t>(n)) + "/" + given : "";
        }
    } else {
        const char* h = std::getenv("HOME");
        const char* c = std::getenv("XDG_CONFIG_HOME");
        home = h ? h : "";
        configHome = c ? c : "";
    }
    place.home = home;
    if (!given.empty()) {
        place.file = given;
        return place;
    }
    if (configHome.empty() && !home.empty())
        configHome = home + "/.config";
    // The first readable one wins, so the order matters: sway's file in a user folder comes before
    // i3's, and both before /etc. With none readable, file stays empty while home is still
    // reported.
    std::vector<std::string> candidates;
    if (!home.empty())
        candidates.push_back(home + "/.sway/config");
    if (!configHome.empty())
        candidates.push_back(configHome + "/sway/config");
    if (!home.empty())
        candidates.push_back(home + "/.i3/config");
    if (!configHome.empty())
        candidates.push_back(configHome + "/i3/config");
    candidates.push_back("/etc/sway/config");
    candidates.push_back("/etc/i3/config");
    for (const std::string& c : candidates)
        if (readable(c)) {
            place.file = c;
            break;
        }
    return place;
}

} // namespace vantorello::wayland::sway
