// Action sets written for a test with the program's own save routine.
#pragma once

#include <string>

#include "actionfile/actionfile.h"
#include "core/actiontable.h"

namespace vantorello::testsupport {

struct Slot {
    const char* kind;
    int x, y, interval;
};

// An action set in which only slot 1 is active, in a fresh temporary folder.
inline std::string writeset(const std::string& folder, const Slot& slot) {
    ActionTable t;
    t.resettodefaults();
    t[1].active = checkchecked;
    t[1].setkind(slot.kind);
    t[1].x = slot.x;
    t[1].y = slot.y;
    t[1].interval = slot.interval;
    struct : MessageBoxes {
        int msgbox(const std::string&, int, const std::string&) override { return IDYES; }
    } yes;
    const std::string name = folder + "/set.vtl";
    saveactions(t, yes, name);
    return name;
}

} // namespace vantorello::testsupport
