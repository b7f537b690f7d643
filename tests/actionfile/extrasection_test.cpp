// The lines after the tenth record: what this version reads and writes there, what it keeps
// for a newer one, and what it refuses.
#include <gtest/gtest.h>

#include "actionfile/actionformat.h"
#include "actionfile/extrasection.h"
#include "core/duration.h"
#include "olderreader.h"
#include "tablehelpers.h"

using namespace vantorello;

namespace {

// Takes the place of the text converter that readExtraSection() is given and returns a line byte
// for byte, so kept lines can be compared with the input directly. Conversion between encodings is
// covered by the tests that go through encodeActions() and decodeActions().
std::string asHeld(std::string_view line) {
    return std::string(line);
}

bool read(const std::string& rest, SetOptions& options, std::string& reason) {
    return readExtraSection(rest, 101, asHeld, options, reason);
}

// Values that differ from a fresh SetOptions, such as a step other than the default 1000 and a
// line already kept, so that a read which resets or half changes the options shows up in a
// comparison.
SetOptions someOptions() {
    SetOptions options;
    options.stepMs = 250;
    options.stop.rounds = 7;
    options.atPointer[2] = true;
    options.keptLines = {"kept-before 1"};
    return options;
}

} // namespace

// Unknown keys may repeat and may have an empty value, as "later-key " does, while a second
// step-ms would be refused.
TEST(ExtraSection, ReadsEveryKnownKeyAndKeepsTheOthersInOrder) {
    SetOptions options;
    std::string reason;
    ASSERT_TRUE(
        read(fileText({"[extra]", "colour.3 blue", "step-ms 10", "stop-rounds 1000000000",
                       "stop-after 1h30m", "at-pointer 0 4 9", "later-key ", "colour.3 blue"}),
             options, reason))
        << reason;
    EXPECT_EQ(options.stepMs, 10);
    EXPECT_EQ(options.stop.rounds, 1000000000);
    // 1h30m is 3600 + 1800 seconds.
    EXPECT_EQ(options.stop.seconds, 5400);
    // There is an entry for each of the eleven slots, but the key takes only 0 to 9, so the last
    // entry, slot 10, has to stay false.
    const std::array<bool, nbSlots> atPointer = {true,  false, false, false, true, false,
                                                 false, false, false, true,  false};
    EXPECT_EQ(options.atPointer, atPointer);
    EXPECT_EQ(options.keptLines,
              (std::vector<std::string>{"colour.3 blue", "later-key ", "colour.3 blue"}));

    // Written back: known keys in their order, then every kept line as it was.
    EXPECT_EQ(extraSectionLines(options),
              (std::vector<std::string>{"[extra]", "step-ms 10", "stop-rounds 1000000000",
                                        "stop-after 1h30m", "at-pointer 0 4 9", "colour.3 blue",
                                        "later-key ", "colour.3 blue"}));
}

// Unless the first line is the exact marker, reading succeeds and touches nothing: wrong case, an
// empty line or NUL bytes mean no section, not a fault. The options are not reset here either;
// decodeActions() sees to that.
TEST(ExtraSection, WhatFollowsWithoutTheMarkerIsIgnoredAsBefore) {
    for (const std::string& rest :
         {std::string(), fileText({"step-ms 10"}), fileText({""}),
          fileText({"[Extra]", "step-ms 10"}), std::string("\0\0", 2), fileText({"sep", " 3 "})}) {
        SetOptions options = someOptions();
        std::string reason;
        EXPECT_TRUE(read(rest, options, reason));
        EXPECT_EQ(options, someOptions());
    }
}

TEST(ExtraSection, NothingNewWritesNoSection) {
    EXPECT_TRUE(extraSectionLines(SetOptions{}).empty());
    SetOptions options;
    std::string reason;
    // A marker with nothing after it, or keys at their defaults' meaning, write nothing.
    ASSERT_TRUE(read(fileText({"[extra]"}), options, reason));
    EXPECT_TRUE(extraSectionLines(options).empty());
    // 1000 is the default step, so a file that names it loses that line on the next save, and the
    // marker too when nothing else is set.
    ASSERT_TRUE(read(fileText({"[extra]", "step-ms 1000"}), options, reason));
    EXPECT_TRUE(extraSectionLines(options).empty());
}

TEST(ExtraSection, HostileLinesAreRefusedAndTheOptionsKept) {
    const std::string longValue(extraLineLimit - 4, 'v'); // with "key ", the limit
    std::vector<std::string> tooManyKept = {"[extra]"};
    for (std::size_t i = 0; i <= keptLinesLimit; ++i)
        tooManyKept.push_back("k" + std::to_string(i).append(" x"));

    // Numbers are plain digits without sign, leading zero or extra blank: 10 to 1000 for the step,
    // 1 to 1000000000 for the rounds. Slots run from 0 to 9, ascending, with single blanks between
    // them. An unknown key is checked as well: it needs a blank after it and cannot start with a
    // capital, a dash or a blank. The line with a NUL passes its length, 7, because a string built
    // from the literal alone would end at the NUL.
    const struct {
        std::vector<std::string> lines;
        const char* line; // the line the reason names
    } cases[] = {
        {{"[extra]", "step-ms 9"}, "102"},
        {{"[extra]", "step-ms 1001"}, "102"},
        {{"[extra]", "step-ms 010"}, "102"},
        {{"[extra]", "step-ms +10"}, "102"},
        {{"[extra]", "step-ms 10 "}, "102"},
        {{"[extra]", "step-ms  10"}, "102"},
        {{"[extra]", "step-ms 99999999999999999999"}, "102"},
        {{"[extra]", "step-ms"}, "102"},
        {{"[extra]", "step-ms 10", "step-ms 10"}, "103"},
        {{"[extra]", "stop-rounds 0"}, "102"},
        {{"[extra]", "stop-rounds -1"}, "102"},
        {{"[extra]", "stop-rounds 1000000001"}, "102"},
        {{"[extra]", "stop-after 90"}, "102"},
        {{"[extra]", "stop-after 101h"}, "102"},
        {{"[extra]", "stop-after 0s"}, "102"},
        {{"[extra]", "at-pointer 10"}, "102"},
        {{"[extra]", "at-pointer 3 3"}, "102"},
        {{"[extra]", "at-pointer 4 3"}, "102"},
        {{"[extra]", "at-pointer 1  2"}, "102"},
        {{"[extra]", "at-pointer "}, "102"},
        {{"[extra]", "at-pointer -1"}, "102"},
        {{"[extra]", ""}, "102"},
        {{"[extra]", "novalue"}, "102"},
        {{"[extra]", " leading 1"}, "102"},
        {{"[extra]", "Upper 1"}, "102"},
        {{"[extra]", "-dash 1"}, "102"},
        {{"[extra]", "key\x01 1"}, "102"},
        {{"[extra]", "key va\x1blue"}, "102"},
        {{"[extra]", "key a\rb"}, "102"},
        {{"[extra]", std::string("key a\0b", 7)}, "102"},
        {{"[extra]", "key " + longValue + "x"}, "102"},
        {tooManyKept, "198"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters because one case has a line longer than extraLineLimit.
        SCOPED_TRACE(c.lines.back().substr(0, 40));
        SetOptions options = someOptions();
        std::string reason;
        EXPECT_FALSE(read(fileText(c.lines), options, reason));
        // A refusal undoes the good lines before it too: with step-ms 10 given twice, the first is
        // valid, yet the step must still be 250.
        EXPECT_EQ(options, someOptions());
        // With position 0, rfind looks only at the start of the reason. The blank after the number
        // keeps 102 from matching a longer one such as 1020.
        EXPECT_EQ(reason.rfind(std::string("Line ") + c.line + " ", 0), 0u) << reason;
    }
    // The longest line that is allowed, to the character.
    SetOptions options;
    std::string reason;
    // This is the refused long line less its final x, which shows that the refusal came from the
    // length alone.
    EXPECT_TRUE(read(fileText({"[extra]", "key " + longValue}), options, reason)) << reason;
}

// The writer pulls a value into the reader's range instead of failing the save: a step of 3
// becomes 10, and five seconds over the longest duration become 100h. Written as they stand, they
// would make the file unreadable.
TEST(ExtraSection, ValuesOutOfRangeAreWrittenAsTheReaderTakesThem) {
    SetOptions options;
    options.stepMs = 3;
    options.stop.seconds = longestDurationSeconds + 5;
    const auto lines = extraSectionLines(options);
    EXPECT_EQ(lines, (std::vector<std::string>{"[extra]", "step-ms 10", "stop-after 100h"}));
}

namespace {

// The first hundred lines of a file, their line ends included.
std::string firstHundredLines(const std::string& bytes) {
    std::size_t at = 0;
    for (int n = 0; n < 100 && at != std::string::npos; ++n)
        at = bytes.find('\n', at) + 1;
    return bytes.substr(0, at);
}

void expectSameSlots(const ActionTable& a, const ActionTable& b) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i)
        EXPECT_EQ(a[i], b[i]) << "slot " << i;
}

} // namespace

TEST(ExtraSectionInAFile, OptionsComeBackAndOlderVersionsReadTheSetAsItsRecordsSay) {
    // Plain texts let the set go out in Windows-1252, while those of filledTable() need UTF-8. The
    // é in the kept line has to follow the set's encoding in both rounds.
    for (const bool legacyTexts : {true, false}) {
        SCOPED_TRACE(legacyTexts ? "Windows-1252" : "UTF-8");
        ActionTable table = filledTable();
        if (legacyTexts)
            for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i)
                table[i].text = "plain " + std::to_string(i);
        table.options = someOptions();
        // Adds the stop condition that someOptions() leaves out, so that both rounds and seconds
        // go through the file.
        table.options.stop.seconds = 90;
        table.options.keptLines.push_back("later.name café"); // written in the set's encoding

        std::string bytes;
        ASSERT_TRUE(encodeActions(table, bytes));
        ActionTable loaded = defaultTable();
        std::string reason;
        ASSERT_TRUE(decodeActions(bytes, loaded, reason)) << reason;
        EXPECT_EQ(loaded.options, table.options);
        expectSameSlots(loaded, table);

        // The records are those of the same set without options, byte for byte; an older
        // reader takes the whole file, and its first hundred lines alone, as that set.
        ActionTable plain = table;
        plain.options = {};
        std::string plainBytes;
        ASSERT_TRUE(encodeActions(plain, plainBytes));
        EXPECT_EQ(firstHundredLines(bytes), plainBytes);
        // The marker must follow the hundredth line directly; its 7 characters with CR and LF make
        // the 9 compared.
        EXPECT_EQ(bytes.substr(plainBytes.size(), 9), "[extra]\r\n");
        for (const std::string& input : {bytes, firstHundredLines(bytes)}) {
            ActionTable older = defaultTable();
            ASSERT_TRUE(olderreader::read(input, older));
            // The expected slots come from the older reader as well, run on the records alone, so
            // a difference can only stem from the section and not from how that reader takes the
            // texts.
            ActionTable expected = defaultTable();
            ASSERT_TRUE(olderreader::read(plainBytes, expected));
            expectSameSlots(older, expected);
        }
    }
}

// This holds for a section already in the writer's form: known keys first and in its order, values
// off their defaults, other lines last. With at-pointer ahead of step-ms, the two would come back
// swapped.
TEST(ExtraSectionInAFile, ASetReadIsWrittenBackUnchanged) {
    const std::string bytes =
        fileText(recordsUpTo(10)) +
        fileText({"[extra]", "step-ms 20", "at-pointer 3", "from.a.newer.version any text"});
    ActionTable table = defaultTable();
    ASSERT_TRUE(decodeActions(bytes, table));
    std::string written;
    ASSERT_TRUE(encodeActions(table, written));
    EXPECT_EQ(written, bytes);
}

// The ten records are good in every case, so the table may change only once the section behind
// them has been read as well.
TEST(ExtraSectionInAFile, AHostileSectionFailsTheLoadAndLeavesTheTable) {
    const ActionTable start = filledTable();
    for (const auto& section : std::vector<std::vector<std::string>>{
             {"[extra]", "step-ms 5"},
             {"[extra]", "at-pointer 11"},
             {"[extra]", "stop-rounds 2", "stop-rounds 3"},
             {"[extra]", "novalue"},
             {"[extra]", "line\tand\x7f"},
         }) {
        ActionTable table = start;
        std::string reason;
        EXPECT_FALSE(decodeActions(fileText(recordsUpTo(10)) + fileText(section), table, reason));
        EXPECT_EQ(table, start);
        EXPECT_EQ(reason.rfind("Line 10", 0), 0u) << reason;
    }
    // Lines after the records that do not start a section are ignored, as they always were,
    // and the options are those of a set without any.
    ActionTable table = start;
    table.options = someOptions();
    ASSERT_TRUE(decodeActions(fileText(recordsUpTo(10)) + fileText({"", "anything"}), table));
    EXPECT_EQ(table.options, SetOptions{});
}
