// Every seed and every promoted finding of the reader's fuzz corpus, through the fuzz
// target's own checks, so a fixed fault stays fixed without running the fuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "filehelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(ActionFileFuzzCorpus, EveryInputReplaysCleanly) {
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(VANTORELLO_FUZZ_CORPUS)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.')
            continue;
        // The target aborts on a broken check; the last name printed is the culprit.
        std::printf("replaying %s\n", entry.path().filename().string().c_str());
        std::fflush(stdout);
        const std::string bytes = readBytes(entry.path());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
                  0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no corpus in " << VANTORELLO_FUZZ_CORPUS;
}
