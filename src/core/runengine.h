// The run: once a second, perform the next active action or count down the wait after it.
#pragma once

#include <cstdint>
#include <string>

#include "actiontable.h"
#include "platform/desktop.h"
#include "randomsource.h"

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
};

struct RunState {
    std::int16_t nextslot = 0;   // the slot the next action is looked for from
    std::int16_t waitleft = 0;   // seconds still to wait after the last action
    bool trembling = false;      // the last action asked for a tremble while it waits
    std::int16_t trembleamp = 3; // pixels either way
    bool running = false;
};

inline constexpr const char* startcaption = "Start Automatic Movement";
inline constexpr const char* stopcaption = "Stop Automatic Movement";

class RunEngine {
  public:
    RunEngine(ActionTable& table, Desktop& desktop, RandomSource& random)
        : table_(table), desktop_(desktop), random_(random) {}

    void setview(RunView* view) { view_ = view; }

    void dorun();
    void dostop();
    void dostep();

    // The start button and the run timer.
    void startbuttonclick();
    void timertick();

    bool running() const { return state_.running; }
    // Ends a run without a word to the view, for a view still being set up.
    void stopquietly() { state_.running = false; }
    RunState& state() { return state_; }
    const RunState& state() const { return state_; }

  private:
    void performaction();
    void countdown();
    void tremblestep();

    ActionTable& table_;
    Desktop& desktop_;
    RandomSource& random_;
    RunView* view_ = nullptr;
    RunState state_;
};

} // namespace vantorello
