// A desktop that writes down every call, in order, and counts what reached it. It moves
// nothing, and a pause costs no real time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace vantorello::testsupport {

class RecordingDesktop : public Desktop {
  public:
    // Every call in order, e.g. "movepointer 10 20", "click left", "typecharacter 97",
    // "pause 10", "begintext", "capturenextpress 42", "setstayontop 42 on".
    std::vector<std::string> calls;
    // The same without the pointer reads: what reaches the desktop.
    std::vector<std::string> effects() const;
    void clear() { calls.clear(); }
    // Off: no calls are written down, only the counts, so that however long a run lasts the
    // double holds the same memory and allocates nothing.
    bool keepcalls = true;

    struct Counts {
        std::uint64_t moves = 0;
        std::uint64_t clicks[3] = {}; // left, right, middle
        std::uint64_t characters = 0;
        std::uint64_t pausedms = 0;
        std::int64_t textsopen = 0; // begintext minus endtext
        std::uint64_t stray = 0;    // characters outside a text, a text begun twice
    } counts;

    Point pointer; // where pointerposition finds the pointer; movepointer moves it
    bool capturefails = false;
    bool hotkeyfails = false; // another program holds F6
    DesktopListener* listener = nullptr;

    bool pointerposition(Point& where) override;
    bool movepointer(Point where) override;
    void click(MouseButton button) override;
    void typecharacter(char32_t character) override;
    void begintext() override;
    void endtext() override;
    void pause(std::uint32_t milliseconds) override;
    bool capturenextpress(WindowHandle window) override;
    void endcapture() override;
    bool setstayontop(WindowHandle window, bool ontop) override;
    bool openaddress(const std::string& address) override;
    bool claimhotkey(WindowHandle window) override;
    void releasehotkey() override;
    void setlistener(DesktopListener* l) override { listener = l; }

  private:
    // Only when keepcalls is set, which each caller checks before it builds the text.
    void note(std::string call);
};

} // namespace vantorello::testsupport
