#include "recordingdesktop.h"

namespace vantorello::testSupport {

namespace {
const char* buttonName(MouseButton button) {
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
        if (c != "pointerPosition")
            out.push_back(c);
    return out;
}

bool RecordingDesktop::pointerPosition(Point& where) {
    if (keepCalls)
        note("pointerPosition");
    where = pointer;
    return true;
}

bool RecordingDesktop::movePointer(Point where) {
    if (keepCalls)
        note("movePointer " + std::to_string(where.x) + " " + std::to_string(where.y));
    pointer = where;
    ++counts.moves;
    return true;
}

void RecordingDesktop::click(MouseButton button) {
    if (keepCalls)
        note(std::string("click ") + buttonName(button));
    ++counts.clicks[static_cast<int>(button)];
}

void RecordingDesktop::typeCharacter(char32_t character) {
    if (keepCalls)
        note("typeCharacter " + std::to_string(static_cast<std::uint32_t>(character)));
    ++counts.characters;
    if (counts.textsOpen != 1)
        ++counts.stray;
}

void RecordingDesktop::beginText() {
    if (keepCalls)
        note("beginText");
    if (++counts.textsOpen != 1)
        ++counts.stray;
}

void RecordingDesktop::endText() {
    if (keepCalls)
        note("endText");
    --counts.textsOpen;
}

void RecordingDesktop::pause(std::uint32_t milliseconds) {
    if (keepCalls)
        note("pause " + std::to_string(milliseconds));
    counts.pausedMs += milliseconds;
}

bool RecordingDesktop::captureNextPress(WindowHandle window) {
    if (keepCalls)
        note("captureNextPress " + std::to_string(window));
    return !captureFails;
}

void RecordingDesktop::endCapture() {
    if (keepCalls)
        note("endCapture");
}

bool RecordingDesktop::setStayOnTop(WindowHandle window, bool onTop) {
    if (keepCalls)
        note("setStayOnTop " + std::to_string(window) + (onTop ? " on" : " off"));
    return true;
}

bool RecordingDesktop::openAddress(const std::string& address) {
    if (keepCalls)
        note("openAddress " + address);
    return true;
}

bool RecordingDesktop::claimHotkey(WindowHandle window, const KeyCombination& key) {
    if (keepCalls) {
        std::string call = "claimHotkey " + std::to_string(window);
        if (!key.isDefault())
            call.append(" ").append(key.text());
        note(call);
    }
    return !hotkeyFails && !noGlobalKey;
}

void RecordingDesktop::releaseHotkey() {
    if (keepCalls)
        note("releaseHotkey");
}

} // namespace vantorello::testSupport
