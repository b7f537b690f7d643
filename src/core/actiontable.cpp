#include "actiontable.h"

namespace vantorello {

ActionKind kindcode(std::string_view name) {
    if (name == "Left Double Click")
        return kindleftdouble;
    if (name == "Right Double Click")
        return kindrightdouble;
    if (name == "Middle Double Click")
        return kindmiddledouble;
    if (name == "Left Click")
        return kindleftclick;
    if (name == "Right Click")
        return kindrightclick;
    if (name == "Middle Click")
        return kindmiddleclick;
    if (name == "Write text")
        return kindwritetext;
    if (name == "Nothing")
        return kindnothing;
    return kindnone;
}

void ActionTable::resettodefaults() {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        allslots[i].setkind("Left Click");
        allslots[i].text.clear();
        allslots[i].interval = 10;
    }
}

} // namespace vantorello
