// A desktop that writes down every call, in order, and counts what reached it. It moves
// nothing, and a pause costs no real time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace vantorello::testSupport {

class RecordingDesktop : public Desktop {
  public:
    // Every call in order, e.g. "movePointer 10 20", "click left", "typeCharacter 97",
    // "pause 10", "beginText", "captureNextPress 42", "setStayOnTop 42 on".
    std::vector<std::string> calls;
    // The same without the pointer reads: what reaches the desktop.
    std::vector<std::string> effects() const;
    void clear() { calls.clear(); }
    // Off: no calls are written down, only the counts, so that however long a run lasts the
    // double holds the same memory and allocates nothing.
    bool keepCalls = true;

    struct Counts {
        std::uint64_t moves = 0;
        std::uint64_t clicks[3] = {}; // left, right, middle
        std::uint64_t characters = 0;
        std::uint64_t pausedMs = 0;
        std::int64_t textsOpen = 0; // beginText minus endText
        std::uint64_t stray = 0;    // characters outside a text, a text begun twice
    } counts;

    Point pointer; // where pointerPosition finds the pointer; movePointer moves it
    bool captureFails = false;
    bool hotkeyFails = false;   // another program holds the start/stop key
    bool noGlobalKey = false;   // no program can have one here (GNOME)
    bool keyAtFirstRun = false; // the desktop binds the key itself, asked at the first run
    std::string refusal;        // what takeRefusal() answers, every time it is asked
    DesktopListener* listener = nullptr;

    bool pointerPosition(Point& where) override;
    bool movePointer(Point where) override;
    void click(MouseButton button) override;
    void typeCharacter(char32_t character) override;
    void beginText() override;
    void endText() override;
    void pause(std::uint32_t milliseconds) override;
    std::string takeRefusal() override { return refusal; }
    void setRunStep(std::int32_t milliseconds) override { runStep = milliseconds; }
    std::int32_t runStep = 0; // the step the engine last said, 0 when no run goes on
    bool captureNextPress(WindowHandle window) override;
    void endCapture() override;
    bool setStayOnTop(WindowHandle window, bool onTop) override;
    bool openAddress(const std::string& address) override;
    bool claimHotkey(WindowHandle window, const KeyCombination& key) override;
    void releaseHotkey() override;
    bool offersGlobalKey() override { return !noGlobalKey; }
    bool asksForKeyAtFirstRun() override { return keyAtFirstRun; }
    void setListener(DesktopListener* l) override { listener = l; }

  private:
    // Only when keepCalls is set, which each caller checks before it builds the text.
    void note(std::string call);
};

} // namespace vantorello::testSupport
