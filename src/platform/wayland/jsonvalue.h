// Just enough JSON to read the compositor's IPC answers: a parsed tree of values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorello::wayland {

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;                           // an array's
    std::vector<std::pair<std::string, JsonValue>> members; // an object's, in order

    // The member of that name; nullptr when there is none or this is no object.
    const JsonValue* member(std::string_view name) const;
    bool istrue() const { return kind == Kind::boolean && boolean; }
};

// nullopt for anything that is not one complete JSON value (nesting deeper than 256 too).
std::optional<JsonValue> parsejson(std::string_view text);

} // namespace vantorello::wayland
