// Loading: the ten records fill slots 0 to 9 in order; a file that cannot be read whole
// leaves the table exactly as it was and says so.
#include <gtest/gtest.h>

#include "actionfile/actionfile.h"
#include "filehelpers.h"
#include "recordingfilemessages.h"
#include "tablehelpers.h"

using namespace vantorello;

namespace {

// What one load left behind: its return value, the table afterwards and the boxes it showed. After
// a failed load the table has to equal the one the load started from.
struct Loaded {
    bool ok;
    ActionTable table;
    std::vector<ShownBox> shown;
};

// Takes the bytes through a real file and loadWithMessage(), as a user's load would go. The table
// begins as a copy of start, and the default filledTable() makes an unwanted change visible.
// Everything returned is a copy, because the folder is removed when the function ends.
Loaded load(const std::string& bytes, const ActionTable& start = filledTable()) {
    TempFolder folder;
    const fs::path file = folder / "in.vtl";
    writeBytes(file, bytes);
    RecordingFileMessages boxes;
    Loaded out{false, start, {}};
    out.ok = loadWithMessage(out.table, boxes, nameOf(file));
    out.shown = boxes.shown;
    return out;
}

std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t at,
                                  const std::string& line) {
    lines.at(at) = line;
    return lines;
}

} // namespace

// Calls loadActions() itself, without the message layer, so the outcome and the reason can be
// checked apart from the boxes.
TEST(ActionFileLoad, TheOutcomeSaysWhetherTheTableWasRead) {
    TempFolder folder;
    const fs::path good = folder / "good.vtl";
    const fs::path cut = folder / "cut.vtl";
    writeBytes(good, fileText(recordsUpTo(10)));
    writeBytes(cut, fileText(recordsUpTo(9)));
    const struct {
        const char* what;
        std::string name;
        LoadOutcome outcome;
    } cases[] = {
        {"whole file", nameOf(good), LoadOutcome::Loaded},
        {"a record short", nameOf(cut), LoadOutcome::Failed},
        {"missing", nameOf(folder / "missing.vtl"), LoadOutcome::Failed},
        {"a folder", nameOf(folder.path()), LoadOutcome::Failed},
        {"empty name", "", LoadOutcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ActionTable table = filledTable();
        std::string reason;
        EXPECT_EQ(loadActions(table, c.name, reason), c.outcome);
        // A reason is given for each failure but one: an empty name fails with no reason, and
        // loadWithMessage() then shows no box.
        EXPECT_EQ(reason.empty(), c.outcome == LoadOutcome::Loaded || c.name.empty()) << reason;
        // The second half matters as much as the first: without it, a load that reported success
        // but read nothing would pass.
        if (c.outcome == LoadOutcome::Failed)
            EXPECT_EQ(table, filledTable());
        else
            EXPECT_NE(table, filledTable());
    }
}

TEST(ActionFileLoad, DamagedFilesChangeNothingAndShowTheOpenFailureWithTheLine) {
    const std::vector<std::string> good = recordsUpTo(10);
    const std::string slotRange = " holds no slot number from 0 to 9.";
    const std::string range32 = " holds no whole number from -2147483648 to 2147483647.";
    const std::string range16 = " holds no whole number from -32768 to 32767.";
    const std::string control = " holds a control character (code ";
    const std::string controlEnd = "), which no action text can hold.";
    const std::string lineBreak = " holds a line break (code ";
    // Records count from 1 and slots from 0, so record n must carry n - 1. order(0, 2) gives
    // "holds slot number 0 where record 2 must carry 1."
    const auto order = [](int found, int record) {
        return " holds slot number " + std::to_string(found) + " where record " +
               std::to_string(record) + " must carry " + std::to_string(record - 1) + ".";
    };
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"empty file", "", "The file is empty."},
        {"ends after five records", fileText(recordsUpTo(5)),
         "The file ends after line 50, before its last record."},
        {"ends one line short", fileText(std::vector<std::string>(good.begin(), good.end() - 1)),
         "The file ends after line 99, before its last record."},
        {"slot number 11", fileText(replaced(good, 31, " 11 ")), "Line 32" + slotRange},
        {"slot number -1", fileText(replaced(good, 1, "-1 ")), "Line 2" + slotRange},
        {"slot number is text", fileText(replaced(good, 1, "zero")), "Line 2" + slotRange},
        {"x is not a number", fileText(replaced(good, 12, " 12a ")), "Line 13" + range32},
        {"y is empty", fileText(replaced(good, 23, "")), "Line 24" + range32},
        {"interval is a fraction", fileText(replaced(good, 7, " 1.5 ")), "Line 8" + range32},
        {"check state beyond 16 bits", fileText(replaced(good, 4, " 40000 ")), "Line 5" + range16},
        {"slot number beyond 16 bits", fileText(replaced(good, 1, " 65536 ")),
         "Line 2" + slotRange},
        {"x beyond 32 bits", fileText(replaced(good, 2, " 2147483648 ")), "Line 3" + range32},
        {"y below 32 bits", fileText(replaced(good, 3, "-2147483649 ")), "Line 4" + range32},
        {"beyond any width", fileText(replaced(good, 2, " 99999999999999999999 ")),
         "Line 3" + range32},
        {"every record carries 0",
         fileText(records({record(" 0 "), record(" 0 "), record(" 0 "), record(" 0 ")})),
         "Line 12" + order(0, 2)},
        // One damaged byte: the records must come 0 to 9 in order, or the file would fill
        // some slots and leave the others with the table's values.
        {"first record for slot 9", fileText(replaced(good, 1, " 9 ")), "Line 2" + order(9, 1)},
        {"a record left out", fileText(replaced(good, 51, " 6 ")), "Line 52" + order(6, 6)},
        {"two records swapped", fileText(replaced(replaced(good, 21, " 3 "), 31, " 2 ")),
         "Line 22" + order(3, 3)},
        {"a record repeated", fileText(replaced(good, 91, " 8 ")), "Line 92" + order(8, 10)},
        // Slot 10 is never shown and never saved: a file must not run an action there.
        {"first record for slot 10", fileText(records({record(" 10 ")})), "Line 2" + slotRange},
        {"last record for slot 10", fileText(replaced(good, 91, " 10 ")), "Line 92" + slotRange},
        // No editor field holds these, so no saved file has them; typed, they would press
        // keys the user never saw.
        {"text ends with a carriage return", fileText(replaced(good, 6, "touch /tmp/x\r")),
         "Line 7" + control + "13" + controlEnd},
        {"carriage return inside a text", fileText(replaced(good, 16, "a\rb")),
         "Line 17" + control + "13" + controlEnd},
        {"NUL in a text", fileText(replaced(good, 26, std::string("a\0b", 3))),
         "Line 27" + control + "0" + controlEnd},
        {"escape in a text", fileText(replaced(good, 36, "\x1b[2J")),
         "Line 37" + control + "27" + controlEnd},
        {"delete in a text", fileText(replaced(good, 46, "ab\x7f")),
         "Line 47" + control + "127" + controlEnd},
        {"form feed in a kind name", fileText(replaced(good, 5, "Left\fClick")),
         "Line 6" + control + "12" + controlEnd},
        // A field shows a text only up to these, and would type and save the part before.
        {"next line in a text", fileText(replaced(good, 6, "a\u0085b")),
         "Line 7" + control + "133" + controlEnd},
        {"a C1 control in a text", fileText(replaced(good, 16, "a\u009bb")),
         "Line 17" + control + "155" + controlEnd},
        {"the first C1 control", fileText(replaced(good, 26, "\u0080")),
         "Line 27" + control + "128" + controlEnd},
        {"line separator in a text", fileText(replaced(good, 36, "one\u2028two")),
         "Line 37" + lineBreak + "8232" + controlEnd},
        {"paragraph separator in a kind name", fileText(replaced(good, 45, "Left\u2029Click")),
         "Line 46" + lineBreak + "8233" + controlEnd},
        // An unassigned Windows-1252 byte reads as the C1 control of the same code.
        {"Windows-1252 byte without a character", fileText(replaced(good, 56, "caf\xe9 \x81")),
         "Line 57" + control + "129" + controlEnd},
        // Longer than the editor's fields hold: refused, never cut.
        {"text one character too long", fileText(replaced(good, 6, std::string(32768, 'x'))),
         "Line 7 is 32768 characters long; an action text holds at most 32767."},
        {"text of 100000 characters", fileText(replaced(good, 96, std::string(100000, 'y'))),
         "Line 97 is 100000 characters long; an action text holds at most 32767."},
        {"kind name too long", fileText(replaced(good, 15, std::string(40000, 'k'))),
         "Line 16 is 40000 characters long; an action text holds at most 32767."},
        // 16384 characters outside the BMP take two units each, as the fields count them.
        {"astral characters beyond the limit",
         fileText(replaced(good, 6,
                           [] {
                               std::string s;
                               // Counted as characters, these 16384 would pass; counted in UTF-16
                               // units they make 32768, one over the limit.
                               for (int n = 0; n < 16384; ++n)
                                   s += "\U0001F600";
                               return s;
                           }())),
         "Line 7 is 32768 characters long; an action text holds at most 32767."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded r = load(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.table, filledTable());
        // Comparing the whole list also makes sure that there is one box and no second one.
        EXPECT_EQ(r.shown, std::vector<ShownBox>{withReason(loadFailure, c.reason)});
    }
}

// The counterpart of the length cases above: 16383 pairs and one letter give 2 * 16383 + 1 = 32767
// units, which still loads. Tabs are accepted although other control characters are refused.
TEST(ActionFileLoad, TextsUpToTheLimitAndTabsLoadWhole) {
    std::string astral;
    for (int n = 0; n < 16383; ++n)
        astral += "\U0001F600";
    astral += "e"; // 32767 units
    const std::string texts[] = {std::string(32767, 'x'), astral,
                                 std::string(10922, '\t') + "\u20ac", "\t\ttab first"};
    for (const std::string& text : texts) {
        // Eight bytes keep the trace short and still end between characters, since each emoji
        // takes four bytes in UTF-8.
        SCOPED_TRACE(text.substr(0, 8));
        const Loaded r = load(fileText(withLastRecord(record(" 9 ", " 1 ", "Write text", text))));
        ASSERT_TRUE(r.ok);
        // Compared in full because a text must be neither cut nor trimmed, leading tabs included.
        EXPECT_EQ(r.table[9].text, text);
        EXPECT_TRUE(r.shown.empty());
    }
}

TEST(ActionFileLoad, MissingFilesAndFoldersShowTheOpenFailureWithTheCause) {
    TempFolder folder;
    // An ordinary file, used below as if it were a folder in the middle of a path.
    writeBytes(folder / "plain", "x");
    const struct {
        fs::path name;
        const char* reason;
    } cases[] = {
        {folder / "missing.vtl", "The file does not exist."},
        {folder / "no" / "such.vtl", "The file does not exist."},
#ifdef _WIN32
        // Windows reports a path through a file as one that does not exist.
        {folder / "plain" / "set.vtl", "The file does not exist."},
#else
        {folder / "plain" / "set.vtl", "A part of the path is not a folder."},
#endif
        {folder.path(), "This is a folder, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.string());
        RecordingFileMessages boxes;
        ActionTable table = filledTable();
        EXPECT_FALSE(loadWithMessage(table, boxes, nameOf(c.name)));
        EXPECT_EQ(table, filledTable());
        EXPECT_EQ(boxes.shown, std::vector<ShownBox>{withReason(loadFailure, c.reason)});
    }
}

// Returning false does not always mean that the user was told something: with an empty name there
// is neither a box nor a change.
TEST(ActionFileLoad, EmptyNameDoesNothing) {
    RecordingFileMessages boxes;
    ActionTable table = filledTable();
    EXPECT_FALSE(loadWithMessage(table, boxes, ""));
    EXPECT_EQ(table, filledTable());
    EXPECT_TRUE(boxes.shown.empty());
}

// This goes for lines that do not open with the [extra] marker; a section there is read and can
// fail the load. The last two lines added look like the start of another record for slot 3, which
// must not replace what the fourth record put there.
TEST(ActionFileLoad, WhatFollowsTheTenthRecordIsNeverLookedAt) {
    std::vector<std::string> lines = recordsUpTo(10);
    lines.insert(lines.end(), {"not a record", "at all", "sep", " 3 "});
    const Loaded r = load(fileText(lines));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.shown.empty());
    EXPECT_EQ(r.table[3].x, 1);
    EXPECT_EQ(r.table[3].kindName(), "Write text");
}

// A file carries all ten slots or none: nothing of the table it replaces stays behind, so
// the same file loaded over two different tables gives the same table.
TEST(ActionFileLoad, AFileThatLoadsLeavesNothingOfTheTableBefore) {
    const std::string bytes = fileText(recordsUpTo(10));
    // A start table unlike filledTable(), so a slot or field that the load skipped would make the
    // two results differ.
    ActionTable other;
    other.resetToDefaults();
    const Loaded overFilled = load(bytes);
    const Loaded overDefaults = load(bytes, other);
    ASSERT_TRUE(overFilled.ok);
    ASSERT_TRUE(overDefaults.ok);
    EXPECT_EQ(overFilled.table, overDefaults.table);

    // Once refused for its order, such a file changes neither.
    const std::string jumping = fileText(replaced(recordsUpTo(10), 41, " 5 "));
    EXPECT_FALSE(load(jumping).ok);
    EXPECT_EQ(load(jumping).table, filledTable());
    EXPECT_EQ(load(jumping, other).table, other);
}

// The record's first line may hold anything. Number lines here are read more loosely than in the
// [extra] section, where "+10" and a trailing blank are refused.
TEST(ActionFileLoad, NumberLinesMayCarryBlanksAndAnyValueOfTheirWidth) {
    const Loaded r =
        load(fileText(withLastRecord({"anything at all", "9", "\t-2147483648\t", "+15", "  7  ",
                                      "Write text", "  ", "-3", " -32768 ", "32767"})));
    ASSERT_TRUE(r.ok);
    // The literal 2147483648 does not fit an int and gets a wider type, so its negation is the
    // true 32-bit minimum.
    EXPECT_EQ(r.table[9].x, -2147483648);
    EXPECT_EQ(r.table[9].y, 15);
    EXPECT_EQ(r.table[9].active, 7); // kept as read, not clamped to a check state
    // Blanks are dropped around numbers but belong to the value in a text line.
    EXPECT_EQ(r.table[9].text, "  ");
    // Only the width of a number is checked, so a negative interval loads as it is, and code that
    // uses the slots has to expect one.
    EXPECT_EQ(r.table[9].interval, -3);
    EXPECT_EQ(r.table[9].random, -32768);
    EXPECT_EQ(r.table[9].tremble, 32767);
}

// An unknown kind name is no fault. The trailing blank keeps "Left Click " from matching, so
// kind() gives KindNone, while kindName() still returns the name as the file had it.
TEST(ActionFileLoad, KindNamesAreTakenWholeAndMatchedExactly) {
    const Loaded r = load(fileText(withLastRecord(record(" 9 ", " 1 ", "Left Click ", ""))));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table[9].kindName(), "Left Click ");
    EXPECT_EQ(r.table[9].kind(), KindNone);
}

TEST(ActionFileLoad, EveryLoadPutsSlotTenBackToItsStartUpState) {
    // As a file read by an older version could leave it, active after slot 9.
    ActionTable start = filledTable();
    // Sets values that differ from a fresh slot. No record can carry slot 10, so nothing in the
    // file overwrites them, and the load has to reset the slot itself.
    start[10].x = 5;
    start[10].active = 1;
    start[10].setKind("Write text");
    start[10].text = "hidden";
    start[10].interval = 3;
    const Loaded r = load(fileText(recordsUpTo(10)), start);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table[10], Slot{});
    EXPECT_EQ(r.table[10].kind(), KindNone);
}
