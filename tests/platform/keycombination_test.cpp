// The start/stop key as text: what the command line and the settings read, what texts show,
// and which keys would be taken from the user's typing.
#include <gtest/gtest.h>

#include "platform/keycombination.h"

using vantorello::KeyCombination;

TEST(KeyCombination, ReadsTextAndShowsItBack) {
    struct Case {
        const char* text;
        const char* keyName;
        unsigned modifiers;
        const char* display;
        const char* written;
    };
    const Case cases[] = {
        {"F6", "F6", 0, "F6", "F6"},
        {"f6", "F6", 0, "F6", "F6"},
        {"ctrl+alt+s", "s", KeyCombination::Control | KeyCombination::Alt, "Ctrl+Alt+S",
         "ctrl+alt+s"},
        {"Alt + Control + S", "s", KeyCombination::Control | KeyCombination::Alt, "Ctrl+Alt+S",
         "ctrl+alt+s"},
        {"super+shift+F35", "F35", KeyCombination::Super | KeyCombination::Shift, "Shift+Super+F35",
         "shift+super+F35"},
        {"win+pause", "Pause", KeyCombination::Super, "Super+Pause", "super+Pause"},
        {"shift+pgup", "Prior", KeyCombination::Shift, "Shift+Page Up", "shift+Prior"},
        {"ctrl+KP_Add", "KP_Add", KeyCombination::Control, "Ctrl+Num +", "ctrl+KP_Add"},
        {"ctrl+minus", "minus", KeyCombination::Control, "Ctrl+-", "ctrl+minus"},
        {"alt+scroll_lock", "Scroll_Lock", KeyCombination::Alt, "Alt+Scroll Lock",
         "alt+Scroll_Lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const auto key = KeyCombination::fromText(c.text, &problem);
        ASSERT_TRUE(key) << problem;
        EXPECT_EQ(key->keyName(), c.keyName);
        EXPECT_EQ(key->modifiers(), c.modifiers);
        EXPECT_EQ(key->displayName(), c.display);
        EXPECT_EQ(key->text(), c.written);
        EXPECT_EQ(KeyCombination::fromText(key->text()), key) << "the written form reads back";
    }
    EXPECT_TRUE(KeyCombination().isDefault());
    EXPECT_EQ(KeyCombination().displayName(), "F6");
    EXPECT_EQ(KeyCombination::fromKey("F6", 0), KeyCombination());
    EXPECT_FALSE(KeyCombination::fromKey("F6", 16)) << "no such modifier";
    EXPECT_FALSE(KeyCombination::fromKey("Hyper_L", 0));
}

TEST(KeyCombination, TextThatNamesNoKeyIsRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"", "no key named"},
        {"ctrl+", "no key after the last '+'"},
        {"+s", "a '+' with nothing before it"},
        {"ctrl+alt", "no key after alt"},
        {"hyper+s", "\"hyper\" is not Ctrl, Alt, Shift or Super"},
        {"ctrl+ctrl+s", "\"ctrl\" is named twice"},
        {"ctrl+F36", "\"F36\" is no key this program knows"},
        {"ctrl+é", "\"é\" is no key this program knows"},
        {"ctrl+alt+s s", "\"s s\" is no key this program knows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        EXPECT_FALSE(KeyCombination::fromText(c.text, &problem));
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(KeyCombination, KeysThatTypeOrEditNeedAModifierThatKeepsThemApart) {
    struct Case {
        const char* text;
        const char* unsuitability; // empty: fine as the start/stop key
    };
    const Case cases[] = {
        {"F6", ""},
        {"F12", ""},
        {"Pause", ""},
        {"Scroll_Lock", ""},
        {"ctrl+alt+s", ""},
        {"alt+s", ""},
        {"super+1", ""},
        {"ctrl+space", ""},
        {"shift+Insert", ""},
        {"ctrl+Left", ""},
        {"s", "S alone would be taken from what you type in every program: hold Ctrl, Alt or "
              "Super with it, or choose a function key"},
        {"shift+s", "Shift+S would be taken from what you type in every program: hold Ctrl, Alt "
                    "or Super with it, or choose a function key"},
        {"space", "Space alone would be taken from what you type in every program: hold Ctrl, "
                  "Alt or Super with it, or choose a function key"},
        {"Left", "Left alone would be taken from what you type in every program: hold Ctrl, "
                 "Alt, Shift or Super with it, or choose a function key"},
        {"Escape", "Esc alone would be taken from what you type in every program: hold Ctrl, "
                   "Alt, Shift or Super with it, or choose a function key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto key = KeyCombination::fromText(c.text);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->unsuitability(), c.unsuitability);
    }
}
