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
    t.actactive[1] = checkchecked;
    t.acttype[1] = slot.kind;
    t.actcode[1] = kindcode(slot.kind);
    t.actx[1] = slot.x;
    t.acty[1] = slot.y;
    t.actinterval[1] = slot.interval;
    struct : MessageBoxes {
        int msgbox(const std::string&, int, const std::string&) override { return IDYES; }
    } yes;
    const std::string name = folder + "/set.vtl";
    saveactions(t, yes, name);
    return name;
}

} // namespace vantorello::testsupport
