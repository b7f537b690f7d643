#include "runengine.h"

#include <algorithm>
#include <cmath>

#include "duration.h"
#include "numbers.h"
#include "setoptions.h"

namespace vantorello {

std::string doingText(std::int16_t nb, std::string_view kindName) {
    std::string text = "Doing action : " + signedText(nb) + " : ";
    text += kindName;
    return text;
}

std::string notAKindText(std::int16_t nb, std::string_view kindName) {
    std::string text = "Action " + plainDecimal(nb) + ": \"";
    text += kindName;
    text += "\" is not an action kind: it does nothing";
    return text;
}

std::string waitingText(std::int16_t seconds) {
    std::string text = "Waiting for " + signedText(seconds) + " second";
    if (seconds > 1)
        text += "s";
    return text;
}

std::string waitingTimeText(std::int64_t milliseconds) {
    std::string text = "Waiting for ";
    if (milliseconds < 1000)
        return text + std::to_string(milliseconds) + " ms";
    text += std::to_string(milliseconds / 1000);
    if (const std::int64_t part = milliseconds % 1000; part != 0) {
        std::string digits = std::to_string(1000 + part).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text + " s";
}

std::string finishedText(const StopCondition& stop, bool roundsReached) {
    std::string text = "Automation stopped after ";
    if (roundsReached)
        return text + std::to_string(stop.rounds) + (stop.rounds == 1 ? " round" : " rounds");
    return text + spokenDuration(stop.seconds);
}

void RunEngine::start() {
    std::string problem;
    if (!m_desktop.prepareInput(problem)) {
        if (m_view)
            m_view->setStatus(problem);
        return;
    }
    m_state.running = true;
    m_refusalSaid = false;
    m_state.waitLeft = 0;
    if (m_view) {
        m_view->setStartCaption(stopCaption);
        m_view->setStatus(startedText);
    }
    m_state.nextSlot = 1;
    m_stepMs = std::clamp(m_table.options.stepMs, shortestStepMs, longestStepMs);
    m_progress.start(m_table.options.stop);
    m_pacer.start(m_clock->now(), std::chrono::milliseconds(m_stepMs));
    m_desktop.setRunStep(m_stepMs);
    if (m_view) {
        m_view->setRunTimer(timerMilliseconds(std::chrono::milliseconds(m_stepMs)));
        m_view->setEditingEnabled(false);
    }
}

void RunEngine::stop() {
    m_state.running = false;
    endText();
    m_desktop.setRunStep(0);
    if (!m_view)
        return;
    m_view->setStartCaption(startCaption);
    m_view->setStatus(stoppedText);
    m_view->setRunTimer(0);
    m_view->showSlot(m_view->selectedSlot());
    m_view->setEditingEnabled(true);
}

void RunEngine::startButtonClick() {
    if (running()) {
        stop();
        return;
    }
    std::string unknown;
    bool anyactive = false;
    for (std::int16_t nb = 1; nb <= nbActions; ++nb) {
        const Slot& slot = m_table[nb];
        if (slot.active <= 0)
            continue;
        anyactive = true;
        if (slot.kind() == KindNone)
            unknown += (unknown.empty() ? "" : "; ") + notAKindText(nb, slot.kindName());
    }
    if (!anyactive) {
        if (m_view)
            m_view->setStatus(noActiveText);
        return;
    }
    start();
    if (m_view && !unknown.empty())
        m_view->setStatus(unknown);
}

void RunEngine::timerTick() {
    // While a text is typed the timer waits; the text's end picks the schedule up again.
    if (!running() || m_text)
        return;
    // The timer comes a little early, and the last moment is slept through.
    const auto left = m_pacer.timeLeft(m_clock->now());
    if (left.count() > 0 && left <= sleepableTimeLeft)
        m_clock->sleepUntil(m_pacer.dueTime());
    performDueStep();
}

void RunEngine::performDueStep() {
    tick();
    if (running() && !m_text)
        scheduleNextStep();
}

void RunEngine::scheduleNextStep() {
    const auto left = m_pacer.advance(m_clock->now());
    if (m_progress.over(m_pacer.dueOffset())) {
        const StopCondition condition = m_progress.stop();
        const bool roundsReached =
            condition.rounds > 0 && m_progress.roundsDone() >= condition.rounds;
        stop();
        if (m_view) {
            m_view->setStatus(finishedText(condition, roundsReached));
            m_view->runFinished();
        }
        return;
    }
    if (m_view)
        m_view->setRunTimer(timerMilliseconds(left));
}

std::string RunEngine::withProgress(std::string text) const {
    const std::string left = m_progress.leftText(m_pacer.dueOffset());
    if (!left.empty())
        text += "; " + left;
    return text;
}

void RunEngine::tick() {
    if (m_text)
        return;
    if (m_state.nextSlot > nbActions)
        m_state.nextSlot = 1;
    if (m_state.waitLeft <= 0) {
        // Three passes over the slots without an active one: nothing to do, stop.
        int passes = 0;
        while (m_table[m_state.nextSlot].active <= 0) {
            ++m_state.nextSlot;
            if (m_state.nextSlot > nbActions) {
                if (passes > 1) {
                    stop();
                    return;
                }
                m_state.nextSlot = 1;
                ++passes;
            }
        }
        performAction();
        if (m_text) {
            // The window keeps handling its events between the characters.
            if (m_view && m_view->continueText())
                return;
            m_text->finish();
            m_text.reset();
        }
        noteRefusal();
    } else {
        countdown();
    }
    trembleStep();
}

void RunEngine::typeNextCharacter() {
    if (!m_text)
        return;
    m_text->step();
    noteRefusal();
    if (!m_text->finished() && m_view && m_view->continueText())
        return;
    m_text->finish();
    m_text.reset();
    afterText();
}

void RunEngine::afterText() {
    trembleStep();
    if (!running())
        return;
    // One step for all that fell due during the text, now, unless the run is done or the
    // next step on the schedule from the start is about to come anyway.
    if (m_pacer.catchUp(m_clock->now()) && !m_progress.over(m_pacer.dueOffset()))
        performDueStep();
    else
        scheduleNextStep();
}

void RunEngine::noteRefusal() {
    const std::string why = m_desktop.takeRefusal();
    if (why.empty() || m_refusalSaid)
        return;
    m_refusalSaid = true;
    if (m_view)
        m_view->setStatus(why);
}

void RunEngine::endText() {
    m_text.reset();
}

void RunEngine::performAction() {
    const std::int16_t nb = m_state.nextSlot;
    const Slot& slot = m_table[nb];
    if (m_view) {
        m_view->setStatus(withProgress(doingText(nb, slot.kindName())));
        m_view->showSlot(nb);
    }
    // At the pointer: the action works wherever the user left it, and trembles around it.
    Point place{slot.x, slot.y};
    if (m_table.options.atPointer[static_cast<std::size_t>(nb)])
        m_desktop.pointerPosition(place);
    else
        m_desktop.movePointer(place);
    switch (slot.kind()) {
    case KindLeftDouble:
        m_desktop.click(MouseButton::Left);
        [[fallthrough]];
    case KindLeftClick:
        m_desktop.click(MouseButton::Left);
        break;
    case KindRightDouble:
        m_desktop.click(MouseButton::Right);
        [[fallthrough]];
    case KindRightClick:
        m_desktop.click(MouseButton::Right);
        break;
    case KindMiddleDouble:
        m_desktop.click(MouseButton::Middle);
        [[fallthrough]];
    case KindMiddleClick:
        m_desktop.click(MouseButton::Middle);
        break;
    case KindWriteText:
        m_text = std::make_unique<TextInProgress>(m_desktop, slot.text);
        if (m_text->finished())
            m_text.reset();
        break;
    default:
        break;
    }
    // The countdown is 16-bit: an interval beyond that range waits as long as it can.
    std::int16_t wait = clampTo16(slot.interval);
    if (slot.random != 0)
        wait = static_cast<std::int16_t>(std::floor(m_random.next() * wait + 1));
    m_state.waitLeft = wait;
    m_state.trembling = slot.tremble != 0;
    m_state.trembleOrigin = place;
    // A round ends with the last active slot.
    std::int16_t last = nbActions;
    while (last > nb && m_table[last].active <= 0)
        --last;
    if (last == nb)
        m_progress.roundFinished();
    ++m_state.nextSlot;
}

void RunEngine::countdown() {
    // At the one-second step the words are those of every version; at another, the time.
    const std::string message =
        m_stepMs == defaultStepMs
            ? waitingText(m_state.waitLeft)
            : waitingTimeText(static_cast<std::int64_t>(m_state.waitLeft) * m_stepMs);
    --m_state.waitLeft;
    if (m_view)
        m_view->setStatus(withProgress(message));
}

void RunEngine::trembleStep() {
    if (!m_state.trembling)
        return;
    // Each step lands within A of the action's own position, never of the last step's, so
    // a long wait does not wander off.
    const Point p = m_state.trembleOrigin;
    const int a = m_state.trembleAmp;
    const double r1 = m_random.next();
    const double r2 = m_random.next();
    const auto ox = static_cast<std::int64_t>(std::floor(r1 * (2 * a + 1))) - a;
    const auto oy = static_cast<std::int64_t>(std::floor(r2 * (2 * a + 1))) - a;
    // Near the ends of the 32-bit range the sum would wrap to the far side of the screen.
    m_desktop.movePointer({clampTo32(p.x + ox), clampTo32(p.y + oy)});
}

} // namespace vantorello
