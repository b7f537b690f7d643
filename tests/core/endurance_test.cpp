// A million ticks of a run over every kind of action: the run state stays in range, every
// input the engine sends is accounted for, and not one allocation outlives its tick.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>

#include "core/runengine.h"
#include "core/textcodec.h"
#include "support/recordingdesktop.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

namespace {
std::size_t blockSize(void* p) {
#ifdef _WIN32
    return _msize(p);
#else
    return malloc_usable_size(p);
#endif
}

// Allocations alive right now and the bytes they hold, counted by the global operators
// below.
std::atomic<long long> liveAllocations{0};
std::atomic<long long> liveBytes{0};
} // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    ++liveAllocations;
    liveBytes += static_cast<long long>(blockSize(p));
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The replaced operator new takes its blocks from malloc, so free is their match; GCC sees
// only the inlined delete and warns otherwise.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (p) {
        --liveAllocations;
        liveBytes -= static_cast<long long>(blockSize(p));
        std::free(p);
    }
}
#pragma GCC diagnostic pop
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

using namespace vantorello;
using testSupport::RecordingDesktop;

namespace {

// Fixed and reproducible, with the edges of [0, 1) mixed in: exactly 0 and just below 1.
class SeededRandom : public RandomSource {
  public:
    double next() override {
        ++m_draws;
        if (m_draws % 97 == 0)
            return 0.0;
        if (m_draws % 89 == 0)
            return std::nextafter(1.0, 0.0);
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) * 0x1.0p-53;
    }

  private:
    std::uint64_t m_state = 20261220;
    std::uint64_t m_draws = 0;
};

// Checks every status as it comes and keeps only counts.
class CheckingView : public RunView {
  public:
    std::uint64_t doing = 0, waiting = 0, other = 0, stops = 0;
    void setStatus(const std::string& cs) override {
        if (cs.rfind("Doing action : ", 0) == 0)
            ++doing;
        else if (cs.rfind("Waiting for ", 0) == 0)
            ++waiting;
        else
            ++other;
    }
    void setStartCaption(const std::string&) override {}
    void setRunTimer(std::int32_t ms) override { stops += ms == 0; }
    void setEditingEnabled(bool) override {}
    void showSlot(std::int16_t) override {}
    std::int16_t selectedSlot() const override { return 1; }
};

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

struct Slot {
    const char* kind;
    std::int32_t interval;
    std::int16_t active, random, tremble;
    const char* text;
};

// Slot n sits at (100 n, 50 n); slot 0 is active too but a run never visits it.
constexpr Slot slots[nbSlots] = {
    {"Left Click", 0, 1, 0, 0, ""},
    {"Nothing", 0, 1, 0, 0, ""},
    {"Left Click", 1, 1, 0, 1, ""},
    {"Left Double Click", 0, 1, 1, 0, ""},
    {"Right Click", 2, 1, 1, 1, ""},
    {"Right Double Click", -3, 1, 0, 0, ""},
    {"Middle Click", 5, 1, 1, 0, ""},
    {"Middle Double Click", 3, 1, 1, 1, ""},
    {"Write text", 0, 1, 0, 1, "Hi, w\xC3\xB6rld! (1+1=2) \xE2\x82\xAC~"},
    {"Write text", 1, 1, 0, 0, ""},
    {"Left Click", 0, 2, 1, 0, ""}, // greyed counts as active
};
constexpr std::int32_t longestWait = 5;
constexpr std::int32_t lowestWait = -3;

} // namespace

TEST(Endurance, AMillionTicksOverEveryKindStayInRangeAndHoldNoMemory) {
    ActionTable table;
    table.resetToDefaults();
    for (std::size_t n = 0; n < nbSlots; ++n) {
        table[n].x = static_cast<std::int32_t>(100 * n);
        table[n].y = static_cast<std::int32_t>(50 * n);
        table[n].active = slots[n].active;
        table[n].setKind(slots[n].kind);
        table[n].interval = slots[n].interval;
        table[n].random = slots[n].random;
        table[n].tremble = slots[n].tremble;
        table[n].text = slots[n].text;
    }
    RecordingDesktop desktop;
    desktop.keepCalls = false; // counts only: the run must hold no memory
    SeededRandom random;
    CheckingView view;
    RunEngine engine(table, desktop, random);
    engine.setView(&view);
    engine.start();
    const RunState& s = engine.state();
    const int amp = s.trembleAmp;

    std::uint64_t performed[nbSlots] = {};
    std::int16_t last = 0; // the slot performed most recently
    std::uint64_t sinceLast = 0;
    std::uint64_t faults = 0; // counted, not asserted per tick, to keep a million ticks fast
    const auto fault = [&](bool bad, std::uint64_t tick, const char* what) {
        if (bad && faults++ < 5)
            ADD_FAILURE() << what << " at tick " << tick;
    };

    constexpr std::uint64_t warmup = 1000;
    constexpr std::uint64_t ticks = 1000000;
    long long baseline = 0, baselineBytes = 0;
    long rssBefore = 0;
    for (std::uint64_t tick = 0; tick < ticks; ++tick) {
        if (tick == warmup) {
            baseline = liveAllocations.load();
            baselineBytes = liveBytes.load();
            rssBefore = residentKb();
        }
        const bool action = s.waitLeft <= 0;
        engine.timerTick();
        if (action) {
            last = static_cast<std::int16_t>(s.nextSlot - 1);
            fault(last < 1 || last > nbActions, tick, "performed a slot out of 1..nbactions");
            if (last >= 1 && last <= nbActions)
                ++performed[last];
            sinceLast = 0;
        } else {
            ++sinceLast;
        }
        fault(s.nextSlot < 1 || s.nextSlot > nbActions + 1, tick, "curaction out of range");
        fault(s.waitLeft < lowestWait || s.waitLeft > longestWait, tick, "waitLeft out of range");
        // Trembling walks at most amp pixels a tick away from the action's position.
        const auto reach =
            static_cast<std::int64_t>(amp) * static_cast<std::int64_t>(sinceLast + 1);
        fault(std::llabs(desktop.pointer.x - table[last].x) > reach ||
                  std::llabs(desktop.pointer.y - table[last].y) > reach,
              tick, "pointer out of range");
        fault(desktop.counts.textsOpen != 0, tick, "a text left open");
        fault(!engine.running(), tick, "the run stopped");
        if (tick >= warmup)
            fault(liveAllocations.load() != baseline || liveBytes.load() != baselineBytes, tick,
                  "an allocation outlived its tick");
    }
    const long rssAfter = residentKb();
    EXPECT_EQ(faults, 0u);

    // Every slot 1..nbactions came round, each as often as the others (one cycle apart).
    EXPECT_EQ(performed[0], 0u);
    for (int n = 2; n <= nbActions; ++n)
        EXPECT_LE(performed[1] - performed[n], 1u) << "slot " << n;
    EXPECT_GT(performed[1], 10000u);

    // Each input the engine sent is one its slots asked for.
    const std::size_t typed = decodeUtf8(slots[8].text).size();
    EXPECT_EQ(desktop.counts.clicks[0], performed[2] + 2 * performed[3] + performed[10]);
    EXPECT_EQ(desktop.counts.clicks[1], performed[4] + 2 * performed[5]);
    EXPECT_EQ(desktop.counts.clicks[2], performed[6] + 2 * performed[7]);
    EXPECT_EQ(desktop.counts.characters, performed[8] * typed);
    EXPECT_EQ(desktop.counts.pausedMs, performed[8] * typed * 10);
    EXPECT_EQ(desktop.counts.stray, 0u);

    std::uint64_t actions = 0;
    for (auto n : performed)
        actions += n;
    EXPECT_EQ(view.doing, actions);
    EXPECT_EQ(view.waiting, ticks - actions);
    EXPECT_EQ(view.other, 1u); // "Automation started"
    EXPECT_EQ(view.stops, 0u);

    EXPECT_EQ(liveAllocations.load(), baseline);
    EXPECT_EQ(liveBytes.load(), baselineBytes);
    // Resident memory may move by a page or two as the allocator settles, never by the ticks.
    // (AddressSanitizer keeps freed blocks in quarantine, so its resident size does grow.)
    if (!addressSanitizer) {
        EXPECT_LT(rssAfter - rssBefore, 256)
            << rssBefore << " kB before, " << rssAfter << " kB after";
    }
    std::printf("%llu ticks, %llu actions, resident %ld kB -> %ld kB, live allocations %lld\n",
                static_cast<unsigned long long>(ticks), static_cast<unsigned long long>(actions),
                rssBefore, rssAfter, liveAllocations.load());
}
