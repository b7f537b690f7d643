// Loading: each record fills the slot it names; a file that cannot be read whole leaves
// the table exactly as it was and says so.
#include <gtest/gtest.h>

#include "actionfile/actionfile.h"
#include "filehelpers.h"
#include "recordingmessageboxes.h"
#include "tablehelpers.h"

using namespace vantorello;

namespace {

struct Loaded {
    bool ok;
    ActionTable table;
    std::vector<ShownBox> shown;
};

Loaded load(const std::string& bytes, const ActionTable& start = filledtable()) {
    TempFolder folder;
    const fs::path file = folder / "in.vtl";
    writebytes(file, bytes);
    RecordingMessageBoxes boxes;
    Loaded out{false, start, {}};
    out.ok = loadactions(out.table, boxes, nameof(file));
    out.shown = boxes.shown;
    return out;
}

std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t at,
                                  const std::string& line) {
    lines.at(at) = line;
    return lines;
}

} // namespace

TEST(ActionFileLoad, DamagedFilesChangeNothingAndShowTheOpenFailure) {
    const std::vector<std::string> good = recordsupto(10);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"ends after five records", filetext(recordsupto(5))},
        {"ends one line short", filetext(std::vector<std::string>(good.begin(), good.end() - 1))},
        {"slot number 11", filetext(replaced(good, 31, " 11 "))},
        {"slot number -1", filetext(replaced(good, 1, "-1 "))},
        {"slot number is text", filetext(replaced(good, 1, "zero"))},
        {"x is not a number", filetext(replaced(good, 12, " 12a "))},
        {"y is empty", filetext(replaced(good, 23, ""))},
        {"interval is a fraction", filetext(replaced(good, 7, " 1.5 "))},
        {"check state beyond 16 bits", filetext(replaced(good, 4, " 40000 "))},
        {"slot number beyond 16 bits", filetext(replaced(good, 1, " 65536 "))},
        {"x beyond 32 bits", filetext(replaced(good, 2, " 2147483648 "))},
        {"y below 32 bits", filetext(replaced(good, 3, "-2147483649 "))},
        {"beyond any width", filetext(replaced(good, 2, " 99999999999999999999 "))},
        {"every record carries 0",
         filetext(records({record(" 0 "), record(" 0 "), record(" 0 "), record(" 0 ")}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded r = load(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.table, filledtable());
        EXPECT_EQ(r.shown, std::vector<ShownBox>{loadfailure});
    }
}

TEST(ActionFileLoad, MissingFilesAndFoldersShowTheOpenFailure) {
    TempFolder folder;
    const fs::path names[] = {folder / "missing.vtl", folder / "no" / "such.vtl", folder.path()};
    for (const auto& name : names) {
        SCOPED_TRACE(name.string());
        RecordingMessageBoxes boxes;
        ActionTable table = filledtable();
        EXPECT_FALSE(loadactions(table, boxes, nameof(name)));
        EXPECT_EQ(table, filledtable());
        EXPECT_EQ(boxes.shown, std::vector<ShownBox>{loadfailure});
    }
}

TEST(ActionFileLoad, EmptyNameDoesNothing) {
    RecordingMessageBoxes boxes;
    ActionTable table = filledtable();
    EXPECT_FALSE(loadactions(table, boxes, ""));
    EXPECT_EQ(table, filledtable());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(ActionFileLoad, AFirstRecordForSlotNineOrTenFillsJustThatSlot) {
    for (const char* slot : {" 9 ", " 10 "}) {
        SCOPED_TRACE(slot);
        // Whatever follows the record that ends the reading is never looked at.
        const Loaded r = load(filetext(
            records({record(slot, "-7", "Middle Click", "x, \"y\""), {"not a record", "at all"}})));
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.shown.empty());
        const std::size_t n = std::atoi(slot);
        ActionTable expected = filledtable();
        expected[n].x = -7;
        expected[n].y = 2;
        expected[n].active = 1;
        expected[n].setkind("Middle Click");
        expected[n].text = "x, \"y\"";
        expected[n].interval = 3;
        expected[n].random = 0;
        expected[n].tremble = 1;
        EXPECT_EQ(r.table, expected);
    }
}

TEST(ActionFileLoad, TheReadingFollowsTheSlotNumbersTheFileCarries) {
    // 0..4, then a jump to 6: slot 5 keeps what it held.
    std::vector<std::string> lines = recordsupto(5);
    for (int i = 6; i <= 9; ++i) {
        const auto r = record(slotline(i), " 0 ", "Nothing", "");
        lines.insert(lines.end(), r.begin(), r.end());
    }
    const Loaded r = load(filetext(lines));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.table[4].kindname(), "Write text");
    EXPECT_EQ(r.table[4].kind(), kindwritetext);
    EXPECT_EQ(r.table[6].kindname(), "Nothing");
    EXPECT_EQ(r.table[6].kind(), kindnothing);
    const ActionTable before = filledtable();
    EXPECT_EQ(r.table[5].kindname(), before[5].kindname());
    EXPECT_EQ(r.table[5].x, before[5].x);
    EXPECT_EQ(r.table[5].kind(), before[5].kind());
}

TEST(ActionFileLoad, NumberLinesMayCarryBlanksAndAnyValueOfTheirWidth) {
    const Loaded r = load(filetext({"anything at all", "9", "\t-2147483648\t", "+15", "  7  ",
                                    "Write text", "  ", "-3", " -32768 ", "32767"}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table[9].x, -2147483648);
    EXPECT_EQ(r.table[9].y, 15);
    EXPECT_EQ(r.table[9].active, 7); // kept as read, not clamped to a check state
    EXPECT_EQ(r.table[9].text, "  ");
    EXPECT_EQ(r.table[9].interval, -3);
    EXPECT_EQ(r.table[9].random, -32768);
    EXPECT_EQ(r.table[9].tremble, 32767);
}

TEST(ActionFileLoad, KindNamesAreTakenWholeAndMatchedExactly) {
    const Loaded r = load(filetext(records({record(" 9 ", " 1 ", "Left Click ", "")})));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table[9].kindname(), "Left Click ");
    EXPECT_EQ(r.table[9].kind(), kindnone);
}
