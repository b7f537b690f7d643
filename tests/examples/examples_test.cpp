#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actionfile/actionfile.h"

using namespace vantorello;

namespace {
struct NoBoxes : MessageBoxes {
    std::vector<std::string> shown;
    int msgbox(const std::string& text, int, const std::string&) override {
        shown.push_back(text);
        return IDOK;
    }
};
} // namespace

TEST(Examples, EachLoadsWithItsActionsReadyToRun) {
    const struct {
        const char* file;
        std::vector<int> active;
    } cases[] = {{"demo.vtl", {1, 2, 3}}, {"doubleclick.vtl", {1}}, {"randomtremble.vtl", {1, 2}}};
    for (const auto& c : cases) {
        ActionTable table;
        NoBoxes boxes;
        ASSERT_TRUE(loadactions(table, boxes, std::string(EXAMPLES_DIR) + "/" + c.file)) << c.file;
        EXPECT_TRUE(boxes.shown.empty()) << c.file;
        std::vector<int> active;
        for (int i = 0; i <= nbactions; ++i)
            if (table[i].active > 0) {
                active.push_back(i);
                EXPECT_NE(table[i].kind(), 0) << c.file << " slot " << i;
            }
        EXPECT_EQ(active, c.active) << c.file;
    }
}
