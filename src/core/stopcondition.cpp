/*
 * Measures a run against its limits from just the rounds counted and a step's offset from the
 * start; no clock is read here.
 */
#include "stopcondition.h"

#include "duration.h"

namespace vantorello {

bool RunProgress::over(std::chrono::milliseconds nextStepOffset) const {
    if (m_stop.rounds > 0 && m_roundsDone >= m_stop.rounds)
        return true;
    // Strictly later, so a step due exactly at the limit is still performed: with 10 seconds,
    // offset 10000 gives false and 11000 gives true.
    return m_stop.seconds > 0 && nextStepOffset > std::chrono::seconds(m_stop.seconds);
}

std::string RunProgress::leftText(std::chrono::milliseconds stepOffset) const {
    std::string text;
    if (m_stop.rounds > 0) {
        // Once the last of 10 rounds is counted, the text stays at 10 instead of reaching 11.
        const std::int32_t round = m_roundsDone < m_stop.rounds ? m_roundsDone + 1 : m_stop.rounds;
        text = "Round " + std::to_string(round) + " of " + std::to_string(m_stop.rounds);
    }
    if (m_stop.seconds > 0) {
        const auto left =
            std::chrono::milliseconds(std::chrono::seconds(m_stop.seconds)) - stepOffset;
        // Whole seconds, a part second counted as one, so "0 s" only at the very end.
        const auto seconds =
            left.count() > 0 ? static_cast<std::int32_t>((left.count() + 999) / 1000) : 0;
        if (!text.empty())
            text += ", ";
        text += spokenDuration(seconds) + " left";
    }
    return text;
}

} // namespace vantorello
