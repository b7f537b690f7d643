// The run: once a second, perform the next active action or count down the wait after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "actiontable.h"
#include "platform/desktop.h"
#include "randomsource.h"
#include "textinprogress.h"

namespace vantorello {

// What the run shows in the main window; the window implements it.
class RunView {
  public:
    virtual ~RunView() = default;
    virtual void setstatus(const std::string& cs) = 0;
    virtual void setstartcaption(const std::string& caption) = 0;
    // 0 stops the run timer, any other value starts it at that period.
    virtual void setruntimer(std::int32_t intervalms) = 0;
    // Off during a run: the editor, the File and Help menus are greyed.
    virtual void seteditingenabled(bool enabled) = 0;
    virtual void showslot(std::int16_t nb) = 0;
    virtual std::int16_t selectedslot() const = 0;
    // Asks for the engine's typenextcharacter() once the window has handled the events that
    // are waiting (the stop key and button, repaints, the close box); false when the view
    // cannot, and the rest of the text is typed at once.
    virtual bool continuetext() { return false; }
};

struct RunState {
    std::int16_t nextslot = 0;   // the slot the next action is looked for from
    std::int16_t waitleft = 0;   // seconds still to wait after the last action
    bool trembling = false;      // the last action asked for a tremble while it waits
    Point trembleorigin;         // the last action's own position, which the tremble circles
    std::int16_t trembleamp = 3; // pixels either way
    bool running = false;
};

inline constexpr const char* startcaption = "Start Automatic Movement";
inline constexpr const char* stopcaption = "Stop Automatic Movement";

// What the status line says during a run; the window sizes the line for them too.
inline constexpr const char* startedtext = "Automation started";
inline constexpr const char* stoppedtext = "Automation stopped";
std::string doingtext(std::int16_t nb, std::string_view kindname);
// seconds: what is still to wait, this second included.
std::string waitingtext(std::int16_t seconds);

class RunEngine {
  public:
    RunEngine(ActionTable& table, Desktop& desktop, RandomSource& random)
        : table_(table), desktop_(desktop), random_(random) {}
    RunEngine(const RunEngine&) = delete;
    RunEngine& operator=(const RunEngine&) = delete;

    void setview(RunView* view) { view_ = view; }

    void dorun();
    void dostop();
    void dostep();

    // The start button and the run timer. A tick that comes while a text is being typed
    // is not performed; the first of them is, at once, when the text ends.
    void startbuttonclick();
    void timertick();
    // The next character of the text being typed, and when it was the last, the rest of its
    // tick. Called by the view after continuetext().
    void typenextcharacter();
    bool typing() const { return text_ != nullptr; }

    bool running() const { return state_.running; }
    // Ends a run without a word to the view, for a view still being set up.
    void stopquietly() {
        state_.running = false;
        endtext();
    }
    const RunState& state() const { return state_; }

  private:
    void performaction();
    void countdown();
    void tremblestep();
    // After the text: its tick's tremble, and a tick that fell due meanwhile.
    void aftertext();
    void endtext();

    ActionTable& table_;
    Desktop& desktop_;
    RandomSource& random_;
    RunView* view_ = nullptr;
    RunState state_;
    std::unique_ptr<TextInProgress> text_;
    bool tickduringtext_ = false;
};

} // namespace vantorello
