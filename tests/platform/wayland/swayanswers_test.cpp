// Reading sway's answers: JSON, our window in the tree, the results of commands and binding
// events.
#include <gtest/gtest.h>

#include "platform/wayland/jsonvalue.h"
#include "platform/wayland/outputs.h"
#include "platform/wayland/swaycontrol.h"

namespace vantorello::wayland {
namespace {

TEST(Json, ReadsWhatSwaySends) {
    const auto v =
        parseJson(R"( {"a": [1, -2.5e1, true, false, null], "s": "x\"\\\/\n\u00e9\ud83d\ude42",
                                 "o": {}} )");
    ASSERT_TRUE(v);
    const JsonValue* a = v->member("a");
    // The kind and the size are asserted together because the lines below index items up to 4
    // without a check.
    ASSERT_TRUE(a && a->kind == JsonValue::Kind::Array && a->items.size() == 5);
    EXPECT_EQ(a->items[0].number, 1);
    EXPECT_EQ(a->items[1].number, -25);
    EXPECT_TRUE(a->items[2].isTrue());
    EXPECT_FALSE(a->items[3].isTrue());
    EXPECT_EQ(a->items[4].kind, JsonValue::Kind::Null);
    EXPECT_EQ(v->member("s")->text, "x\"\\/\né🙂");
    EXPECT_EQ(v->member("o")->kind, JsonValue::Kind::Object);
    EXPECT_EQ(v->member("missing"), nullptr);
}

TEST(Json, RefusesWhatIsNotOneWholeValue) {
    // Each text breaks one rule, such as a trailing comma, a missing colon, a second value after
    // the first, half a surrogate pair, an unknown escape, a key that is no string or a raw tab
    // inside a string.
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "\"open", "tru", "[1] 2", "\"\\ud800\"",
                             "\"\\x\"", "{1: 2}", "\"a\tb\""})
        EXPECT_FALSE(parseJson(text)) << text;
    // The brackets balance, so depth alone can be the reason for refusal; 200 levels must still
    // pass, which puts the limit somewhere between the two.
    EXPECT_FALSE(parseJson(std::string(100000, '[') + std::string(100000, ']')))
        << "deep nesting must not exhaust the stack";
    EXPECT_TRUE(parseJson(std::string(200, '[') + std::string(200, ']')));
}

TEST(SwayTree, FindsTheProcesssFocusedWindow) {
    // Process 77 owns windows 10 and 12, and the focused 12 must win although 10 comes first.
    // Window 88 is found without focus, and only through floating_nodes.
    const std::string tree = R"({"id": 1, "nodes": [{"id": 3, "nodes": [
        {"id": 10, "pid": 77, "focused": false, "nodes": []},
        {"id": 11, "pid": 50, "focused": true, "nodes": []},
        {"id": 12, "pid": 77, "focused": true, "nodes": []}],
      "floating_nodes": [{"id": 13, "pid": 88, "focused": false, "nodes": []}]}]})";
    const struct {
        long long pid, id;
        bool floating;
    } cases[] = {{77, 12, false}, {50, 11, false}, {88, 13, true}, {99, -1, false}};
    for (const auto& c : cases) {
        const sway::WindowFound w = sway::findWindow(tree, c.pid);
        EXPECT_EQ(w.id, c.id) << c.pid;
        EXPECT_EQ(w.floating, c.floating) << c.pid;
    }
    EXPECT_EQ(sway::findWindow("not json", 77).id, -1);
}

TEST(SwayAnswers, CommandsAndBindingEvents) {
    EXPECT_TRUE(sway::commandSucceeded(R"([{"success": true}, {"success": true}])"));
    EXPECT_FALSE(
        sway::commandSucceeded(R"([{"success": true}, {"success": false, "error": "x"}])"));
    EXPECT_FALSE(sway::commandSucceeded("[]"));
    EXPECT_FALSE(sway::commandSucceeded(""));
    EXPECT_TRUE(sway::subscribed(R"({"success": true})"));
    // The error text holds the word true, so looking for that word in the answer instead of
    // reading the success member would fail here.
    EXPECT_FALSE(sway::subscribed(R"({"success": false, "error": "true"})"));
    EXPECT_FALSE(sway::subscribed("true"));
    const std::string run =
        R"({"change": "run", "binding": {"command": "nop vantorello-hotkey-5", "symbol": "F6"}})";
    EXPECT_TRUE(sway::isBindingRun(run, "nop vantorello-hotkey-5"));
    EXPECT_FALSE(sway::isBindingRun(run, "nop vantorello-hotkey-6"));
    // The command matches, but the change is not "run", so the event does not count as a press.
    EXPECT_FALSE(
        sway::isBindingRun(R"({"change": "x", "binding": {"command": "nop a"}})", "nop a"));
}

// In the third case the right edge is 1920 + 1080 = 3000, and the bottom is the larger of 1080 and
// -200 + 1920 = 1720, so the height from -200 is 1920.
TEST(Outputs, TheBoxAroundThemAll) {
    const struct {
        std::vector<Area> areas;
        Area box;
    } cases[] = {
        {{}, {}},
        {{{0, 0, 1280, 1024}}, {0, 0, 1280, 1024}},
        {{{0, 0, 1920, 1080}, {1920, -200, 1080, 1920}}, {0, -200, 3000, 1920}},
        {{{-1280, 0, 1280, 1024}, {0, 0, 0, 0}}, {-1280, 0, 1280, 1024}},
    };
    for (const auto& c : cases) {
        const Area b = boundingBox(c.areas);
        EXPECT_EQ(b.x, c.box.x);
        EXPECT_EQ(b.y, c.box.y);
        EXPECT_EQ(b.width, c.box.width);
        EXPECT_EQ(b.height, c.box.height);
    }
}

} // namespace
} // namespace vantorello::wayland
