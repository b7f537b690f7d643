#include "clickrecording.h"

#include <algorithm>
#include <cstdlib>

namespace vantorello {

namespace {

const char* clickName(MouseButton button, bool twice) {
    switch (button) {
    case MouseButton::Right:
        return twice ? "Right Double Click" : "Right Click";
    case MouseButton::Middle:
        return twice ? "Middle Double Click" : "Middle Click";
    case MouseButton::Left:
        break;
    }
    return twice ? "Left Double Click" : "Left Click";
}

} // namespace

ClickRecording::ClickRecording(ActionTable& table, std::int32_t stepMs, DoubleClickLimits limits)
    : m_table(table), m_stepMs(std::max<std::int32_t>(stepMs, 1)), m_limits(limits) {}

std::int32_t ClickRecording::waitFor(std::int64_t gapMs) const {
    const std::int64_t steps = (std::max<std::int64_t>(gapMs, 0) + m_stepMs / 2) / m_stepMs;
    // The countdown is 16-bit: a longer wait could not run anyway.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(steps - 1, 0, INT16_MAX));
}

bool ClickRecording::press(MouseButton button, Point where, std::int64_t atMs) {
    const bool closeBy = std::abs(std::int64_t{where.x} - m_lastPlace.x) <= m_limits.distance &&
                         std::abs(std::int64_t{where.y} - m_lastPlace.y) <= m_limits.distance;
    if (m_recorded > 0 && !m_lastIsDouble && button == m_lastButton && closeBy &&
        atMs - m_lastAtMs <= m_limits.withinMs) {
        // The run's double click is two clicks at the slot's place, the first press's.
        m_table[m_recorded].setKind(clickName(button, true));
        m_lastIsDouble = true;
        return true;
    }
    if (m_recorded >= mostSlots)
        return false;
    if (m_recorded > 0)
        m_table[m_recorded].interval = waitFor(atMs - m_lastAtMs);
    ++m_recorded;
    Slot& slot = m_table[m_recorded];
    slot.x = where.x;
    slot.y = where.y;
    slot.setKind(clickName(button, false));
    slot.active = checkChecked;
    slot.interval = 0;
    slot.random = 0; // a random wait would not keep the recorded pace
    // The place is the press's, not wherever the pointer will be.
    m_table.options.atPointer[static_cast<std::size_t>(m_recorded)] = false;
    m_lastIsDouble = false;
    m_lastButton = button;
    m_lastPlace = where;
    m_lastAtMs = atMs;
    return true;
}

void ClickRecording::finish(std::int64_t atMs) {
    if (m_recorded == 0)
        return;
    m_table[m_recorded].interval = waitFor(atMs - m_lastAtMs);
    for (int nb = m_recorded + 1; nb <= mostSlots; ++nb)
        m_table[nb].active = checkUnchecked;
}

} // namespace vantorello
