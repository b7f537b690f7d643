// Writes the example action sets with the program's own save routine, so they are valid
// by construction:  generate-examples OUTPUT-FOLDER
#include <cstdio>
#include <string>

#include "actionfile/actionfile.h"
#include "core/actiontable.h"

using namespace vantorello;

namespace {

// Every existing example is replaced; a failure is printed.
bool save(const ActionTable& table, const std::string& name) {
    if (saveActions(table, name, true) == SaveOutcome::Saved)
        return true;
    std::fprintf(stderr, "generate-examples: cannot save %s\n", name.c_str());
    return false;
}

ActionTable defaults() {
    ActionTable t;
    t.resetToDefaults();
    return t;
}

void set(ActionTable& t, int nb, const char* kind, int x, int y, int interval,
         const char* text = "", bool random = false, bool tremble = false) {
    t[nb].active = checkChecked;
    t[nb].setKind(kind);
    t[nb].x = x;
    t[nb].y = y;
    t[nb].interval = interval;
    t[nb].text = text;
    t[nb].random = random ? checkChecked : checkUnchecked;
    t[nb].tremble = tremble ? checkChecked : checkUnchecked;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate-examples OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool saved = true;

    // Positions fit a 1280 x 1024 screen with a terminal at its right half, as the first
    // run without a desktop sets it up.
    ActionTable demo = defaults();
    set(demo, 1, "Left Click", 840, 300, 1);
    set(demo, 2, "Write text", 840, 300, 1, "Hello from Vantorello! ");
    set(demo, 3, "Left Click", 700, 420, 2);
    saved = save(demo, dir + "/demo.vtl") && saved;

    ActionTable twice = defaults();
    set(twice, 1, "Left Double Click", 640, 512, 2);
    saved = save(twice, dir + "/doubleclick.vtl") && saved;

    ActionTable random = defaults();
    set(random, 1, "Left Click", 640, 512, 5, "", true, true);
    set(random, 2, "Nothing", 400, 300, 3, "", true, true);
    saved = save(random, dir + "/randomtremble.vtl") && saved;

    return saved ? 0 : 1;
}
