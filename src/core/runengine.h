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
    virtual void zetstatus(const std::string& cs) = 0;
    virtual void setstartcaption(const std::string& caption) = 0;
    // 0 stops the run timer, any other value starts it at that period.
    virtual void setruntimer(std::int32_t intervalms) = 0;
    virtual void zetgreyonoff(std::int16_t flag) = 0;
    virtual void displayaction(std::int16_t nb) = 0;
    virtual std::int16_t selaction() const = 0;
};

struct RunState {
    std::int16_t curaction = 0;
    std::int16_t waitleft = 0;
    std::int16_t trembling = 0;
    std::int16_t trembleamp = 3; // pixels either way
    std::int16_t running = 0;    // -1 during a run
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
    std::int16_t dostep();

    // The start button and the run timer.
    void startbuttonclick();
    void timertick();

    bool running() const { return state_.running != 0; }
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
