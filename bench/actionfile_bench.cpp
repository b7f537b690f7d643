// Reading and writing an action file, in memory and through a real file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "actionfile/actionfile.h"
#include "actionfile/actionformat.h"
#include "actionfile/filehelpers.h"

using namespace vantorello;

namespace {

// Gives every slot different but repeatable contents. Slot 5, for example, gets x 615, y -225,
// active 2, interval 5 and the text, while even slots keep an empty text.
ActionTable benchTable() {
    ActionTable t;
    t.resetToDefaults();
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        t[i].x = static_cast<std::int32_t>(i * 123);
        // The cast comes before the minus: i * 45 is unsigned, and negating it first would wrap
        // round to a huge value.
        t[i].y = -static_cast<std::int32_t>(i * 45);
        t[i].active = static_cast<std::int16_t>(i % 3);
        // The remainder starts the kind names over when there are more slots than kinds.
        t[i].setKind(std::string(kindNames[i % kindNames.size()]));
        t[i].text = i % 2 ? "Hello, World! caf\xC3\xA9" : "";
        t[i].interval = static_cast<std::int32_t>(i);
    }
    return t;
}

void BM_EncodeActions(benchmark::State& state) {
    const ActionTable table = benchTable();
    std::string bytes;
    for (auto _ : state) {
        encodeActions(table, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Read after the loop, so the size is the one the last pass left in bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeActions(benchmark::State& state) {
    std::string bytes;
    // Encoded once ahead of the loop, so that only the decoding is timed.
    encodeActions(benchTable(), bytes);
    ActionTable table;
    for (auto _ : state) {
        if (!decodeActions(bytes, table))
            state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(table.allSlots.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// With the flush to the disk that makes a save safe.
void BM_SaveActionsToFile(benchmark::State& state) {
    TempFolder folder;
    // Every pass saves to this one name, so from the second pass on a file is already there.
    const std::string name = (folder / "bench.vtl").string();
    const ActionTable table = benchTable();
    for (auto _ : state)
        if (saveActions(table, name, true) != SaveOutcome::Saved)
            state.SkipWithError("the save failed");
}

void BM_LoadActionsFromFile(benchmark::State& state) {
    TempFolder folder;
    const std::string name = (folder / "bench.vtl").string();
    // The outcome is not looked at here; a file that was not written shows up as a failed load in
    // the loop.
    saveActions(benchTable(), name, true);
    ActionTable table;
    for (auto _ : state)
        if (loadActions(table, name) != LoadOutcome::Loaded)
            state.SkipWithError("the load failed");
}

// A 2 GB sparse file named .vtl: refused by its size, never read.
void BM_RefuseHugeSparseFile(benchmark::State& state) {
    TempFolder folder;
    const std::filesystem::path huge = folder / "huge.vtl";
    {
        // resize_file needs a file that exists, so an empty one is made and closed first.
        std::FILE* f = std::fopen(huge.c_str(), "w");
        std::fclose(f);
    }
    // The ull suffix makes the product 64 bits wide; as an int, 2147483648 would overflow by one.
    std::filesystem::resize_file(huge, 2ull * 1024 * 1024 * 1024);
    ActionTable table;
    // Any outcome except Loaded counts as a refusal.
    for (auto _ : state)
        if (loadActions(table, huge.string()) == LoadOutcome::Loaded)
            state.SkipWithError("the huge file was loaded");
}

// The largest file an action set can be, read whole.
void BM_LoadLargestFile(benchmark::State& state) {
    TempFolder folder;
    const std::string name = (folder / "large.vtl").string();
    ActionTable t;
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        std::string euros;
        // The euro sign is one character but three bytes in UTF-8, so a text at the limit takes 3
        // * textLimit bytes.
        for (std::size_t n = 0; n < textLimit; ++n)
            euros += "\u20ac";
        t[i].setKind(euros);
        t[i].text = euros;
    }
    // An error reported before the loop keeps the loop from running at all, so no time is given
    // for a missing file.
    if (saveActions(t, name, true) != SaveOutcome::Saved)
        state.SkipWithError("the largest file did not save");
    ActionTable table;
    for (auto _ : state)
        if (loadActions(table, name) != LoadOutcome::Loaded)
            state.SkipWithError("the load failed");
}

} // namespace

BENCHMARK(BM_EncodeActions);
BENCHMARK(BM_DecodeActions);
// File work takes far longer than the in-memory runs above, which keep the default nanoseconds.
BENCHMARK(BM_SaveActionsToFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadActionsFromFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefuseHugeSparseFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLargestFile)->Unit(benchmark::kMicrosecond);
