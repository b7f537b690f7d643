// Saving and loading through real files: every field comes back, the bytes are those of
// the .vtl format, in Windows-1252 or, when needed, UTF-8.
#include <gtest/gtest.h>

#include "actionfile/actionfile.h"
#include "core/textcodec.h"
#include "filehelpers.h"
#include "recordingfilemessages.h"
#include "tablehelpers.h"

using namespace vantorello;

namespace {

// Saves into a new file, loads it into a fresh table and returns that table and the bytes.
ActionTable roundtrip(const ActionTable& table, std::string* bytes = nullptr) {
    TempFolder folder;
    const fs::path file = folder / "set.vtl";
    RecordingFileMessages boxes;
    // These checks are EXPECT because a fatal ASSERT needs a function that returns void, and this
    // one returns the table.
    EXPECT_TRUE(saveWithQuestion(table, boxes, nameOf(file)));
    // The load starts from the defaults, not from the table saved, so a field the file fails to
    // carry shows up in the caller's comparison.
    ActionTable loaded = defaultTable();
    EXPECT_TRUE(loadWithMessage(loaded, boxes, nameOf(file)));
    // One recorder serves the save and the load; the file is new, so not even the overwrite
    // question may appear.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"set.vtl"});
    if (bytes)
        *bytes = readBytes(file);
    return loaded;
}

// Goes field by field so that a failure names the slot and the field. Slot 10 stays out because it
// is never written. The kind is compared by name, which is what the file stores.
void expectSlotsEqual(const ActionTable& a, const ActionTable& b) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].active, b[i].active);
        EXPECT_EQ(a[i].kindName(), b[i].kindName());
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].interval, b[i].interval);
        EXPECT_EQ(a[i].random, b[i].random);
        EXPECT_EQ(a[i].tremble, b[i].tremble);
    }
}

} // namespace

TEST(ActionFileRoundTrip, EveryFieldOfSlotsZeroToNineComesBack) {
    ActionTable table = filledTable();
    table[10].x = 99;
    table[10].setKind("Write text");
    table[10].active = 1;

    const ActionTable loaded = roundtrip(table);
    expectSlotsEqual(loaded, table);
    // The file holds only the kind's name, so the code has to be worked out again on load and must
    // agree with kindCode.
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i)
        EXPECT_EQ(loaded[i].kind(), kindCode(loaded[i].kindName())) << "slot " << i;
    EXPECT_EQ(loaded[7].kind(), KindWriteText); // runs as typing at once
    EXPECT_EQ(loaded[9].kind(), KindNone);
    // Slot 10 is never written, so the fresh table keeps its own.
    EXPECT_EQ(loaded[10].x, 0);
    EXPECT_EQ(loaded[10].kindName(), "");
    EXPECT_EQ(loaded[10].active, 0);
}

TEST(ActionFileRoundTrip, DefaultTableIsByteForByteTheFixture) {
    std::string bytes;
    roundtrip(defaultTable(), &bytes);
    EXPECT_EQ(bytes, readBytes(fixture("default.vtl")));
    // One record is ten lines: marker, slot, x, y, active, kind name, text, interval, random and
    // tremble. An empty text still takes its line, or the numbers after it would move up.
    const std::string first =
        fileText({"sep", " 0 ", " 0 ", " 0 ", " 0 ", "Left Click", "", " 10 ", " 0 ", " 0 "});
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    // Ten records of ten lines give 100 line ends, so a default table writes nothing after its
    // last record.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 100);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 100);
}

TEST(ActionFileRoundTrip, NumbersTakeABlankOrAMinusBeforeAndABlankAfter) {
    ActionTable table = defaultTable();
    table[0].x = -42;
    table[0].y = 2147483647;
    table[0].active = 1;
    std::string bytes;
    roundtrip(table, &bytes);
    // The minus takes the place of the leading blank: -42 becomes "-42 " while 1 becomes " 1 ".
    // Only the first five lines are given, and the comparison stops at their length.
    const std::string first = fileText({"sep", " 0 ", "-42 ", " 2147483647 ", " 1 "});
    EXPECT_EQ(bytes.substr(0, first.size()), first);
}

TEST(ActionFileEncoding, Windows1252FixtureLoadsAndSavesToTheSameBytes) {
    RecordingFileMessages boxes;
    ActionTable table = defaultTable();
    ASSERT_TRUE(loadWithMessage(table, boxes, nameOf(fixture("windows1252.vtl"))));
    EXPECT_EQ(table[1].text, "Café crème, s'il vous plaît");
    // The dash, the curly quotes and the euro sign have codes from 0x80 to 0x9F, where
    // Windows-1252 departs from Latin-1, so decoding as Latin-1 would fail here.
    EXPECT_EQ(table[2].text, "Grüße aus Köln — “quoted” €20");
    // Blanks around a text belong to it, unlike those around a number.
    EXPECT_EQ(table[3].text, "  señor Muñoz; œuvre  ");
    EXPECT_EQ(table[2].kindName(), "Right Double Click");
    EXPECT_EQ(table[2].kind(), KindRightDouble);
    EXPECT_EQ(table[2].x, -15);

    std::string bytes;
    roundtrip(table, &bytes);
    EXPECT_EQ(bytes, readBytes(fixture("windows1252.vtl")));
}

TEST(ActionFileEncoding, TextsWindows1252LacksMakeTheWholeFileUtf8) {
    ActionTable table = defaultTable();
    table[4].text = "日本";
    table[5].text = "café";
    std::string bytes;
    const ActionTable loaded = roundtrip(table, &bytes);
    expectSlotsEqual(loaded, table);
    EXPECT_TRUE(validUtf8(bytes));
    EXPECT_NE(bytes.find("\r\n日本\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\ncafé\r\n"), std::string::npos); // é as UTF-8, not 0xE9
}

TEST(ActionFileEncoding, Windows1252BytesThatReadAsUtf8AreWrittenAsUtf8) {
    // "Ã©" in Windows-1252 is C3 A9, which a reader takes for the UTF-8 of "é".
    ActionTable table = defaultTable();
    table[1].text = "Ã©";
    std::string bytes;
    const ActionTable loaded = roundtrip(table, &bytes);
    EXPECT_EQ(loaded[1].text, "Ã©");
    // As UTF-8 the two letters take four bytes, C3 83 C2 A9, which read back as the same two
    // letters.
    EXPECT_NE(bytes.find("\r\nÃ©\r\n"), std::string::npos);
}

TEST(ActionFileEncoding, TablesThatFitWindows1252AreWrittenInIt) {
    std::string bytes;
    roundtrip(filledTable(), &bytes);
    // filledTable holds non-ASCII letters, all in Windows-1252: one byte each.
    EXPECT_NE(bytes.find("\r\ncaf\xE9 cr\xE8me\r\n"), std::string::npos);
    // E9 opens a three-byte sequence in UTF-8, but a blank follows it in "café crème", so the
    // bytes are not valid UTF-8 and a load takes them as Windows-1252.
    EXPECT_FALSE(validUtf8(bytes));
}

TEST(ActionFileEncoding, ValidUtf8FilesReadAsUtf8OthersAsWindows1252) {
    TempFolder folder;
    RecordingFileMessages boxes;
    // The first two rows spell one word in both encodings. In the third, 0x80 cannot start a UTF-8
    // character, so it is read as the euro sign of Windows-1252.
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"caf\xC3\xA9", "café"},
        {"caf\xE9", "café"},
        {"\x80 5", "€ 5"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "日本"},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / "one.vtl";
        writeBytes(file, fileText(withLastRecord(record(" 9 ", " 1 ", "Write text", c.bytes))));
        ActionTable table = defaultTable();
        ASSERT_TRUE(loadWithMessage(table, boxes, nameOf(file)));
        EXPECT_EQ(table[9].text, c.text);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(ActionFileLineEnds, LineFeedsAloneAndAMissingLastEndReadLikeCrLf) {
    TempFolder folder;
    const fs::path file = folder / "set.vtl";
    RecordingFileMessages boxes;
    ASSERT_TRUE(saveWithQuestion(filledTable(), boxes, nameOf(file)));
    const std::string crlf = readBytes(file);
    std::string lf;
    for (char c : crlf)
        if (c != '\r')
            lf.push_back(c);

    // The last two differ in what is left of the final CR LF: nothing, or a CR that must not
    // become part of the last value.
    const std::string variants[] = {
        lf, lf.substr(0, lf.size() - 1), crlf.substr(0, crlf.size() - 2),
        crlf.substr(0, crlf.size() - 1), // a last CR with no LF after it
    };
    for (const auto& v : variants) {
        writeBytes(file, v);
        ActionTable table = defaultTable();
        EXPECT_TRUE(loadWithMessage(table, boxes, nameOf(file)));
        expectSlotsEqual(table, filledTable());
    }
    EXPECT_TRUE(boxes.shown.empty());
}
