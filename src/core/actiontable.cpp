/*
 * Turns a kind's text into the code that a run switches on, and puts slots back to their starting
 * values. Slot::setKind looks the code up each time it stores a text, so the two stay in step.
 */
#include "actiontable.h"

namespace vantorello {

ActionKind kindCode(std::string_view name) {
    if (name == "Left Double Click")
        return KindLeftDouble;
    if (name == "Right Double Click")
        return KindRightDouble;
    if (name == "Middle Double Click")
        return KindMiddleDouble;
    if (name == "Left Click")
        return KindLeftClick;
    if (name == "Right Click")
        return KindRightClick;
    if (name == "Middle Click")
        return KindMiddleClick;
    if (name == "Write text")
        return KindWriteText;
    if (name == "Nothing")
        return KindNothing;
    // The slot still keeps the unknown text, which the run engine quotes in its status message.
    return KindNone;
}

void ActionTable::resetToDefaults() {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        allSlots[i].setKind("Left Click");
        allSlots[i].text.clear();
        allSlots[i].interval = 10;
    }
}

} // namespace vantorello
