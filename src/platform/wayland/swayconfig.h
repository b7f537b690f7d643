// Which keys the user's sway configuration binds, read the way sway reads it: included files
// (globs, relative to the including file's folder, ~ for the compositor's home), `set`
// variables, blocks and every mode. sway tells a client only the main file's text, and a
// bindsym over a binding replaces it without a word, so this is how a program learns that a
// key is the user's before it binds it.
#pragma once

#include <string>
#include <sys/types.h>

namespace vantorello::wayland::sway {

// A key with its modifiers, in the words of a sway binding ("Mod4+Shift+F6", "Ctrl+a",
// "Super+72" for a bindcode), reduced to what sway tells apart.
struct BoundKey {
    unsigned modifiers = 0;
    // Modifier names sway has but that no synonym covers (Mod2, Group2), sorted.
    std::string otherModifiers;
    // The keysym (case folded as sway folds it), 0 when the name is none.
    unsigned keysym = 0;
    // The key name as written, in lower case, for names that are no keysym.
    std::string name;
    // A bindcode's key code, -1 for a bindsym.
    int code = -1;
};

BoundKey parseBoundKey(const std::string& text, bool byCode);
// Whether a binding of found is a binding of the key wanted (a bindsym key, as the program
// binds it). A bindcode matches when its code gives that keysym on the default layout.
bool sameKey(const BoundKey& wanted, const BoundKey& found);
// "Shift+Control+Alt+Super+F6" order and spelling: one name for every way of writing a key.
std::string canonicalName(const BoundKey& key);

// Whether the configuration binds the key in any mode. mainText is the main file's text as
// sway loaded it, mainFile where it lies (relative includes start from its folder; empty
// when unknown), home what ~ stands for.
bool configBindsKey(const std::string& mainText, const std::string& mainFile,
                    const std::string& home, const std::string& key);

// The compositor's main configuration file and home, found from its command line and
// environment (the -c it was started with, else the places sway looks in); empty when
// unknown.
struct ConfigPlace {
    std::string file;
    std::string home;
};
ConfigPlace configPlace(pid_t compositor);

} // namespace vantorello::wayland::sway
