#include "recordingdesktop.h"

namespace vantorello::testsupport {

namespace {
const char* buttonname(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return "left";
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        return "middle";
    }
    return "?";
}
} // namespace

void RecordingDesktop::note(std::string call) {
    calls.push_back(std::move(call));
}

std::vector<std::string> RecordingDesktop::effects() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c != "pointerposition")
            out.push_back(c);
    return out;
}

bool RecordingDesktop::pointerposition(Point& where) {
    if (keepcalls)
        note("pointerposition");
    where = pointer;
    return true;
}

bool RecordingDesktop::movepointer(Point where) {
    if (keepcalls)
        note("movepointer " + std::to_string(where.x) + " " + std::to_string(where.y));
    pointer = where;
    ++counts.moves;
    return true;
}

void RecordingDesktop::click(MouseButton button) {
    if (keepcalls)
        note(std::string("click ") + buttonname(button));
    ++counts.clicks[static_cast<int>(button)];
}

void RecordingDesktop::typecharacter(char32_t character) {
    if (keepcalls)
        note("typecharacter " + std::to_string(static_cast<std::uint32_t>(character)));
    ++counts.characters;
    if (counts.textsopen != 1)
        ++counts.stray;
}

void RecordingDesktop::begintext() {
    if (keepcalls)
        note("begintext");
    if (++counts.textsopen != 1)
        ++counts.stray;
}

void RecordingDesktop::endtext() {
    if (keepcalls)
        note("endtext");
    --counts.textsopen;
}

void RecordingDesktop::pause(std::uint32_t milliseconds) {
    if (keepcalls)
        note("pause " + std::to_string(milliseconds));
    counts.pausedms += milliseconds;
}

bool RecordingDesktop::capturenextpress(WindowHandle window) {
    if (keepcalls)
        note("capturenextpress " + std::to_string(window));
    return !capturefails;
}

void RecordingDesktop::endcapture() {
    if (keepcalls)
        note("endcapture");
}

bool RecordingDesktop::setstayontop(WindowHandle window, bool ontop) {
    if (keepcalls)
        note("setstayontop " + std::to_string(window) + (ontop ? " on" : " off"));
    return true;
}

bool RecordingDesktop::openaddress(const std::string& address) {
    if (keepcalls)
        note("openaddress " + address);
    return true;
}

bool RecordingDesktop::claimhotkey(WindowHandle window) {
    if (keepcalls)
        note("claimhotkey " + std::to_string(window));
    return !hotkeyfails;
}

void RecordingDesktop::releasehotkey() {
    if (keepcalls)
        note("releasehotkey");
}

} // namespace vantorello::testsupport
