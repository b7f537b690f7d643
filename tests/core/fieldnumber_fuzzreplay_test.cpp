// Every seed and every promoted finding of the field number fuzz corpus, through the fuzz
// target's own checks, so a fixed fault stays fixed without running the fuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FieldNumberFuzzCorpus, EveryInputReplaysCleanly) {
    namespace fs = std::filesystem;
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(VANTORELLO_FUZZ_CORPUS)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.')
            continue;
        // The target aborts on a broken check and names the text.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
                  0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no corpus in " << VANTORELLO_FUZZ_CORPUS;
}
