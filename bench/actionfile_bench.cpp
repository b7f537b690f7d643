// Reading and writing an action file, in memory and through a real file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "actionfile/actionfile.h"
#include "actionfile/actionformat.h"
#include "actionfile/filehelpers.h"

using namespace vantorello;

namespace {

ActionTable benchtable() {
    ActionTable t;
    t.resettodefaults();
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        t[i].x = static_cast<std::int32_t>(i * 123);
        t[i].y = -static_cast<std::int32_t>(i * 45);
        t[i].active = static_cast<std::int16_t>(i % 3);
        t[i].setkind(std::string(kindnames[i % kindnames.size()]));
        t[i].text = i % 2 ? "Hello, World! caf\xC3\xA9" : "";
        t[i].interval = static_cast<std::int32_t>(i);
    }
    return t;
}

void BM_EncodeActions(benchmark::State& state) {
    const ActionTable table = benchtable();
    std::string bytes;
    for (auto _ : state) {
        encodeactions(table, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeActions(benchmark::State& state) {
    std::string bytes;
    encodeactions(benchtable(), bytes);
    ActionTable table;
    for (auto _ : state) {
        if (!decodeactions(bytes, table))
            state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(table.allslots.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// With the flush to the disk that makes a save safe.
void BM_SaveActionsToFile(benchmark::State& state) {
    TempFolder folder;
    const std::string name = (folder / "bench.vtl").string();
    const ActionTable table = benchtable();
    for (auto _ : state)
        if (saveactions(table, name, true) != SaveOutcome::saved)
            state.SkipWithError("the save failed");
}

void BM_LoadActionsFromFile(benchmark::State& state) {
    TempFolder folder;
    const std::string name = (folder / "bench.vtl").string();
    saveactions(benchtable(), name, true);
    ActionTable table;
    for (auto _ : state)
        if (loadactions(table, name) != LoadOutcome::loaded)
            state.SkipWithError("the load failed");
}

// A 2 GB sparse file named .vtl: refused by its size, never read.
void BM_RefuseHugeSparseFile(benchmark::State& state) {
    TempFolder folder;
    const std::filesystem::path huge = folder / "huge.vtl";
    {
        std::FILE* f = std::fopen(huge.c_str(), "w");
        std::fclose(f);
    }
    std::filesystem::resize_file(huge, 2ull * 1024 * 1024 * 1024);
    ActionTable table;
    for (auto _ : state)
        if (loadactions(table, huge.string()) == LoadOutcome::loaded)
            state.SkipWithError("the huge file was loaded");
}

// The largest file an action set can be, read whole.
void BM_LoadLargestFile(benchmark::State& state) {
    TempFolder folder;
    const std::string name = (folder / "large.vtl").string();
    ActionTable t;
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        std::string euros;
        for (std::size_t n = 0; n < textlimit; ++n)
            euros += "\u20ac";
        t[i].setkind(euros);
        t[i].text = euros;
    }
    if (saveactions(t, name, true) != SaveOutcome::saved)
        state.SkipWithError("the largest file did not save");
    ActionTable table;
    for (auto _ : state)
        if (loadactions(table, name) != LoadOutcome::loaded)
            state.SkipWithError("the load failed");
}

} // namespace

BENCHMARK(BM_EncodeActions);
BENCHMARK(BM_DecodeActions);
BENCHMARK(BM_SaveActionsToFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadActionsFromFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefuseHugeSparseFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLargestFile)->Unit(benchmark::kMicrosecond);
