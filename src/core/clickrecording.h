// Presses anywhere on the screen recorded into the action table, for a run to repeat: each
// fills the next slot from 1 with its place and its button's click, and the wait after it is
// the time until the next press (or the end), in run steps. A second press of the same
// button soon after and close by makes that slot a double click instead of filling another.
#pragma once

#include <cstdint>

#include "actiontable.h"
#include "platform/desktop.h"

namespace vantorello {

// When a second press of the same button counts as a double click: the desktop's own limits.
struct DoubleClickLimits {
    std::int64_t withinMs = 400;
    std::int32_t distance = 4; // pixels, in either direction
};

class ClickRecording {
  public:
    // The slots the editor reaches.
    static constexpr int mostSlots = nbActions - 1;

    ClickRecording(ActionTable& table, std::int32_t stepMs, DoubleClickLimits limits);

    // A press at a time in milliseconds on a steady clock. False when it filled nothing: all
    // the slots are full and it was no double click of the last one.
    bool press(MouseButton button, Point where, std::int64_t atMs);
    // The last slot's wait runs until now. The slots after the recorded ones are made
    // inactive, so that a run repeats the recording alone; with nothing recorded the table
    // is as it was.
    void finish(std::int64_t atMs);

    // Slots filled so far (a double click is one).
    int recorded() const { return m_recorded; }

  private:
    // The wait after a slot, in steps, for a gap between two presses: a run performs the
    // next action interval + 1 steps after this one, at least one step later.
    std::int32_t waitFor(std::int64_t gapMs) const;

    ActionTable& m_table;
    std::int32_t m_stepMs;
    DoubleClickLimits m_limits;
    int m_recorded = 0;
    bool m_lastIsDouble = false;
    MouseButton m_lastButton = MouseButton::Left;
    Point m_lastPlace;
    std::int64_t m_lastAtMs = 0;
};

} // namespace vantorello
