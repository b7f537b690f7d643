// The cost of one run tick on a desktop that only counts, for spotting regressions.
#include <benchmark/benchmark.h>

#include "core/runengine.h"
#include "support/recordingdesktop.h"

using namespace vantorello;

namespace {

class QuietView : public RunView {
  public:
    void setstatus(const std::string& cs) override { benchmark::DoNotOptimize(cs.data()); }
    void setstartcaption(const std::string&) override {}
    void setruntimer(std::int32_t) override {}
    void seteditingenabled(bool) override {}
    void showslot(std::int16_t) override {}
    std::int16_t selectedslot() const override { return 1; }
};

class HalfRandom : public RandomSource {
  public:
    double next() override { return 0.5; }
};

void runticks(benchmark::State& state, const char* kind, std::int32_t interval, const char* text,
              std::int16_t tremble) {
    ActionTable table;
    table.resettodefaults();
    table[4].active = 1;
    table[4].setkind(kind);
    table[4].interval = interval;
    table[4].text = text;
    table[4].tremble = tremble;
    testsupport::RecordingDesktop desktop;
    desktop.keepcalls = false;
    HalfRandom random;
    QuietView view;
    RunEngine engine(table, desktop, random);
    engine.setview(&view);
    engine.dorun();
    for (auto _ : state)
        engine.dostep();
}

void BM_DostepLeftClick(benchmark::State& state) {
    runticks(state, "Left Click", 0, "", 0);
}
void BM_DostepDoubleClickTremble(benchmark::State& state) {
    runticks(state, "Left Double Click", 0, "", 1);
}
void BM_DostepWaiting(benchmark::State& state) {
    // One action, then 32767 waiting ticks: nearly every tick counts down.
    runticks(state, "Left Click", 32767, "", 1);
}
void BM_DostepWriteText(benchmark::State& state) {
    runticks(state, "Write text", 0, "Hello, World! 42", 0);
}
void BM_DostepNoActiveSlotScan(benchmark::State& state) {
    // Only slot 4 active: each action tick walks past the inactive slots.
    runticks(state, "Nothing", 0, "", 0);
}

} // namespace

BENCHMARK(BM_DostepLeftClick);
BENCHMARK(BM_DostepDoubleClickTremble);
BENCHMARK(BM_DostepWaiting);
BENCHMARK(BM_DostepWriteText);
BENCHMARK(BM_DostepNoActiveSlotScan);
