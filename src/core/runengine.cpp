#include "runengine.h"

#include <cmath>

#include "numbers.h"

namespace vantorello {

std::string doingtext(std::int16_t nb, std::string_view kindname) {
    std::string text = "Doing action : " + signedtext(nb) + " : ";
    text += kindname;
    return text;
}

std::string waitingtext(std::int16_t seconds) {
    std::string text = "Waiting for " + signedtext(seconds) + " second";
    if (seconds > 1)
        text += "s";
    return text;
}

void RunEngine::dorun() {
    state_.running = true;
    state_.waitleft = 0;
    if (view_) {
        view_->setstartcaption(stopcaption);
        view_->setstatus(startedtext);
    }
    state_.nextslot = 1;
    if (view_) {
        view_->setruntimer(1000);
        view_->seteditingenabled(false);
    }
}

void RunEngine::dostop() {
    state_.running = false;
    endtext();
    if (!view_)
        return;
    view_->setstartcaption(startcaption);
    view_->setstatus(stoppedtext);
    view_->setruntimer(0);
    view_->showslot(view_->selectedslot());
    view_->seteditingenabled(true);
}

void RunEngine::startbuttonclick() {
    if (running())
        dostop();
    else
        dorun();
}

void RunEngine::timertick() {
    if (running())
        dostep();
}

void RunEngine::dostep() {
    if (text_) {
        tickduringtext_ = true;
        return;
    }
    if (state_.nextslot > nbactions)
        state_.nextslot = 1;
    if (state_.waitleft <= 0) {
        // Three passes over the slots without an active one: nothing to do, stop.
        int passes = 0;
        while (table_[state_.nextslot].active <= 0) {
            ++state_.nextslot;
            if (state_.nextslot > nbactions) {
                if (passes > 1) {
                    dostop();
                    return;
                }
                state_.nextslot = 1;
                ++passes;
            }
        }
        performaction();
        if (text_) {
            // The window keeps handling its events between the characters.
            if (view_ && view_->continuetext())
                return;
            text_->finish();
            text_.reset();
        }
    } else {
        countdown();
    }
    tremblestep();
}

void RunEngine::typenextcharacter() {
    if (!text_)
        return;
    text_->step();
    if (!text_->finished() && view_ && view_->continuetext())
        return;
    text_->finish();
    text_.reset();
    aftertext();
}

void RunEngine::aftertext() {
    tremblestep();
    if (!tickduringtext_)
        return;
    // One tick for all that fell due, now, and the next a whole period after it.
    tickduringtext_ = false;
    if (view_)
        view_->setruntimer(1000);
    dostep();
}

void RunEngine::endtext() {
    text_.reset();
    tickduringtext_ = false;
}

void RunEngine::performaction() {
    const std::int16_t nb = state_.nextslot;
    const Slot& slot = table_[nb];
    if (view_) {
        view_->setstatus(doingtext(nb, slot.kindname()));
        view_->showslot(nb);
    }
    desktop_.movepointer({slot.x, slot.y});
    switch (slot.kind()) {
    case kindleftdouble:
        desktop_.click(MouseButton::Left);
        [[fallthrough]];
    case kindleftclick:
        desktop_.click(MouseButton::Left);
        break;
    case kindrightdouble:
        desktop_.click(MouseButton::Right);
        [[fallthrough]];
    case kindrightclick:
        desktop_.click(MouseButton::Right);
        break;
    case kindmiddledouble:
        desktop_.click(MouseButton::Middle);
        [[fallthrough]];
    case kindmiddleclick:
        desktop_.click(MouseButton::Middle);
        break;
    case kindwritetext:
        text_ = std::make_unique<TextInProgress>(desktop_, slot.text);
        if (text_->finished())
            text_.reset();
        break;
    default:
        break;
    }
    // The countdown is 16-bit: an interval beyond that range waits as long as it can.
    std::int16_t wait = clampto16(slot.interval);
    if (slot.random != 0)
        wait = static_cast<std::int16_t>(std::floor(random_.next() * wait + 1));
    state_.waitleft = wait;
    state_.trembling = slot.tremble != 0;
    state_.trembleorigin = {slot.x, slot.y};
    ++state_.nextslot;
}

void RunEngine::countdown() {
    const std::string message = waitingtext(state_.waitleft);
    --state_.waitleft;
    if (view_)
        view_->setstatus(message);
}

void RunEngine::tremblestep() {
    if (!state_.trembling)
        return;
    // Each step lands within A of the action's own position, never of the last step's, so
    // a long wait does not wander off.
    const Point p = state_.trembleorigin;
    const int a = state_.trembleamp;
    const double r1 = random_.next();
    const double r2 = random_.next();
    const auto ox = static_cast<std::int32_t>(std::floor(r1 * (2 * a + 1))) - a;
    const auto oy = static_cast<std::int32_t>(std::floor(r2 * (2 * a + 1))) - a;
    desktop_.movepointer({p.x + ox, p.y + oy});
}

} // namespace vantorello
