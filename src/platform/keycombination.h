// A key together with the modifiers held with it, as the user chooses the start/stop key.
// The key goes by its X keysym name ("F6", "s", "Pause"), which every backend turns into its
// own codes; the text form ("ctrl+alt+s") is what the settings and the command line hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantorello {

class KeyCombination {
  public:
    enum Modifier : unsigned { Shift = 1, Control = 2, Alt = 4, Super = 8 };
    static constexpr unsigned allModifiers = Shift | Control | Alt | Super;

    // F6 alone: the key a user has who never chose one.
    KeyCombination() = default;

    // Reads "ctrl+alt+s", "F6", "Super+Pause", "shift+page_up": modifiers and the key joined
    // by '+', letters in either case. Nothing, with the reason in problem, for text that names
    // no key this program knows (it says which part).
    static std::optional<KeyCombination> fromText(std::string_view text,
                                                  std::string* problem = nullptr);
    // The key by its keysym name as the table knows it; nothing for a name it does not know.
    static std::optional<KeyCombination> fromKey(std::string_view keyName, unsigned modifiers);

    // The keysym name: "F6", "s", "Prior".
    const std::string& keyName() const { return m_keyName; }
    unsigned modifiers() const { return m_modifiers; }
    bool has(Modifier modifier) const { return (m_modifiers & modifier) != 0; }
    bool isDefault() const { return *this == KeyCombination(); }

    // As texts show it: "F6", "Ctrl+Alt+S", "Shift+Page Up".
    std::string displayName() const;
    // The form fromText reads back: "F6", "ctrl+alt+s".
    std::string text() const;
    // Empty when the combination can be the start/stop key; else why not, in words for the
    // user: a key that types or edits would be taken from what the user does in every other
    // program, so it needs Ctrl, Alt or Super (keys that only edit may have Shift).
    std::string unsuitability() const;

    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;

  private:
    KeyCombination(std::string keyName, unsigned modifiers)
        : m_keyName(std::move(keyName)), m_modifiers(modifiers) {}

    std::string m_keyName = "F6";
    unsigned m_modifiers = 0;
};

} // namespace vantorello
