// The cost of one run tick on a desktop that only counts, for spotting regressions.
#include <benchmark/benchmark.h>

#include "core/runengine.h"
#include "support/recordingdesktop.h"

using namespace vantorello;

namespace {

// Ignores what the engine reports, so that drawing adds nothing to the measured tick. The status
// text is still marked as used, to keep the compiler from dropping the work of building it.
class QuietView : public RunView {
  public:
    void setStatus(const std::string& cs) override { benchmark::DoNotOptimize(cs.data()); }
    void setStartCaption(const std::string&) override {}
    void setRunTimer(std::int32_t) override {}
    void setEditingEnabled(bool) override {}
    void showSlot(std::int16_t) override {}
    std::int16_t selectedSlot() const override { return 1; }
};

class HalfRandom : public RandomSource {
  public:
    // A constant makes every run take the same path, so that timings can be compared.
    double next() override { return 0.5; }
};

// Sets up one active slot, number 4, and starts the engine before the timed loop, which then holds
// nothing but ticks.
void runTicks(benchmark::State& state, const char* kind, std::int32_t interval, const char* text,
              std::int16_t tremble) {
    ActionTable table;
    table.resetToDefaults();
    table[4].active = 1;
    table[4].setKind(kind);
    table[4].interval = interval;
    table[4].text = text;
    table[4].tremble = tremble;
    testSupport::RecordingDesktop desktop;
    // A stored list of calls would grow with every tick and add its own cost to the measurement.
    desktop.keepCalls = false;
    HalfRandom random;
    QuietView view;
    RunEngine engine(table, desktop, random);
    engine.setView(&view);
    engine.start();
    for (auto _ : state)
        engine.tick();
}

void BM_DostepLeftClick(benchmark::State& state) {
    runTicks(state, "Left Click", 0, "", 0);
}
// A tremble of 1 is the other difference from the plain click above.
void BM_DostepDoubleClickTremble(benchmark::State& state) {
    runTicks(state, "Left Double Click", 0, "", 1);
}
void BM_DostepWaiting(benchmark::State& state) {
    // One action, then 32767 waiting ticks: nearly every tick counts down.
    runTicks(state, "Left Click", 32767, "", 1);
}
// At interval 0 no ticks are spent waiting, so each one types all 16 characters.
void BM_DostepWriteText(benchmark::State& state) {
    runTicks(state, "Write text", 0, "Hello, World! 42", 0);
}
void BM_DostepNoActiveSlotScan(benchmark::State& state) {
    // Only slot 4 active: each action tick walks past the inactive slots.
    runTicks(state, "Nothing", 0, "", 0);
}

} // namespace

BENCHMARK(BM_DostepLeftClick);
BENCHMARK(BM_DostepDoubleClickTremble);
BENCHMARK(BM_DostepWaiting);
BENCHMARK(BM_DostepWriteText);
BENCHMARK(BM_DostepNoActiveSlotScan);
