// The run: once a second, perform the next active action or count down the wait after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "actiontable.h"
#include "platform/desktop.h"
#include "randomsource.h"
#include "runclock.h"
#include "steppacer.h"
#include "stopcondition.h"
#include "textinprogress.h"

namespace vantorello {

// What the run shows in the main window; the window implements it.
class RunView {
  public:
    virtual ~RunView() = default;
    virtual void setStatus(const std::string& cs) = 0;
    virtual void setStartCaption(const std::string& caption) = 0;
    // 0 stops the run timer; any other value has it tick once, that many ms from now.
    virtual void setRunTimer(std::int32_t intervalMs) = 0;
    // Off during a run: the editor, the File and Help menus are greyed.
    virtual void setEditingEnabled(bool enabled) = 0;
    virtual void showSlot(std::int16_t nb) = 0;
    virtual std::int16_t selectedSlot() const = 0;
    // Asks for the engine's typeNextCharacter() once the window has handled the events that
    // are waiting (the stop key and button, repaints, the close box); false when the view
    // cannot, and the rest of the text is typed at once.
    virtual bool continueText() { return false; }
    // The run ended by its stop condition, just after the status line said so.
    virtual void runFinished() {}
};

struct RunState {
    std::int16_t nextSlot = 0;   // the slot the next action is looked for from
    std::int16_t waitLeft = 0;   // seconds still to wait after the last action
    bool trembling = false;      // the last action asked for a tremble while it waits
    Point trembleOrigin;         // the last action's own position, which the tremble circles
    std::int16_t trembleAmp = 3; // pixels either way
    bool running = false;
};

inline constexpr const char* startCaption = "Start Automatic Movement";
inline constexpr const char* stopCaption = "Stop Automatic Movement";

// What the status line says during a run; the window sizes the line for them too.
inline constexpr const char* startedText = "Automation started";
inline constexpr const char* stoppedText = "Automation stopped";
std::string doingText(std::int16_t nb, std::string_view kindName);
// Instead of a run that would only stop again at its first tick.
inline constexpr const char* noActiveText = "No action is active: tick Active on an action first";
// Said at the start of a run for an active action whose kind name names no kind.
std::string notAKindText(std::int16_t nb, std::string_view kindName);
// seconds: what is still to wait, this second included.
std::string waitingText(std::int16_t seconds);
// The same at a step other than a second, in time: "Waiting for 150 ms", "Waiting for 2.5 s".
std::string waitingTimeText(std::int64_t milliseconds);
// Why a run ended by itself: "Automation stopped after 10 rounds", "... after 1 min 30 s".
std::string finishedText(const StopCondition& stop, bool roundsReached);

class RunEngine {
  public:
    RunEngine(ActionTable& table, Desktop& desktop, RandomSource& random)
        : m_table(table), m_desktop(desktop), m_random(random) {}
    RunEngine(const RunEngine&) = delete;
    RunEngine& operator=(const RunEngine&) = delete;

    void setView(RunView* view) { m_view = view; }

    void start();
    void stop();
    void tick();

    // The start button and the run timer. With no action active the button starts nothing
    // and says so; active actions that name no kind are named as the run starts. Each tick
    // performs the step that fell due, then has the timer tick again when the next one falls
    // due, counted from the run's start: steps that fell due meanwhile (a long text) are not
    // made up, but when one did, a step is performed at once when the text ends (or at the
    // next step's time, when that is less than half a step away). After the
    // step that meets the set's stop condition the run ends.
    void startButtonClick();
    void timerTick();
    // The next character of the text being typed, and when it was the last, the rest of its
    // tick. Called by the view after continueText().
    void typeNextCharacter();
    bool typing() const { return m_text != nullptr; }

    bool running() const { return m_state.running; }
    // The steady clock unless a test gives its own; nullptr gives the steady clock back.
    void setClock(RunClock* clock) { m_clock = clock ? clock : &m_steadyClock; }
    const RunProgress& progress() const { return m_progress; }
    // Ends a run without a word to the view, for a view still being set up.
    void stopQuietly() {
        m_state.running = false;
        endText();
        m_desktop.setRunStep(0);
    }
    const RunState& state() const { return m_state; }

  private:
    void performAction();
    void countdown();
    void trembleStep();
    // After the text: its tick's tremble, and a tick that fell due meanwhile.
    void afterText();
    void endText();
    // The first refusal of the run's input on the status line; later ones say nothing new.
    void noteRefusal();
    // The step the timer waited for, and what follows it.
    void performDueStep();
    // After a step: ends the run if it is done, else sets the timer for the next step.
    void scheduleNextStep();
    // The status line's text with what the stop condition leaves.
    std::string withProgress(std::string text) const;

    ActionTable& m_table;
    Desktop& m_desktop;
    RandomSource& m_random;
    RunView* m_view = nullptr;
    RunState m_state;
    std::unique_ptr<TextInProgress> m_text;
    bool m_refusalSaid = false;
    SteadyRunClock m_steadyClock;
    RunClock* m_clock = &m_steadyClock;
    StepPacer m_pacer;
    RunProgress m_progress;
    std::int32_t m_stepMs = 1000;
};

} // namespace vantorello
