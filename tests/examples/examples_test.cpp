/*
 * Loads each example file into a fresh table and compares the active slots with an exact list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actionfile/actionfile.h"

using namespace vantorello;

TEST(Examples, EachLoadsWithItsActionsReadyToRun) {
    const struct {
        const char* file;
        std::vector<int> active;
    } cases[] = {{"demo.vtl", {1, 2, 3}}, {"doubleclick.vtl", {1}}, {"randomtremble.vtl", {1, 2}}};
    for (const auto& c : cases) {
        ActionTable table;
        ASSERT_EQ(loadActions(table, std::string(EXAMPLES_DIR) + "/" + c.file), LoadOutcome::Loaded)
            << c.file;
        std::vector<int> active;
        // The bound is inclusive, so slot 0 and slot nbActions are both read, and an unexpected
        // active slot at either end fails.
        for (int i = 0; i <= nbActions; ++i)
            if (table[i].active > 0) {
                active.push_back(i);
                EXPECT_NE(table[i].kind(), 0) << c.file << " slot " << i;
            }
        EXPECT_EQ(active, c.active) << c.file;
    }
}
