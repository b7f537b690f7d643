// Just enough JSON to read the compositor's IPC answers: a parsed tree of values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorello::wayland {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;                           // an array's
    std::vector<std::pair<std::string, JsonValue>> members; // an object's, in order

    // The member of that name; nullptr when there is none or this is no object.
    const JsonValue* member(std::string_view name) const;
    bool isTrue() const { return kind == Kind::Boolean && boolean; }
};

// nullopt for anything that is not one complete JSON value (nesting deeper than 256 too).
std::optional<JsonValue> parseJson(std::string_view text);

} // namespace vantorello::wayland
