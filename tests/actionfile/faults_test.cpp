// Faults from outside: a disk that fills at any point of a save, and a file cut off at any
// byte. Nothing the user had is lost and nothing half read reaches the table.
#include <gtest/gtest.h>

#include "actionfile/actionfile.h"
#include "actionfile/actionformat.h"
#include "filehelpers.h"
#include "recordingfilemessages.h"
#include "tablehelpers.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace vantorello;

namespace {

std::string encoded(const ActionTable& table) {
    std::string bytes;
    EXPECT_TRUE(encodeActions(table, bytes));
    return bytes;
}

// A table that differs from filledTable() in every slot, to see what a load changes.
ActionTable otherTable() {
    ActionTable t = defaultTable();
    for (std::size_t i = 0; i < nbSlots; ++i) {
        t[i].x = 4000 + static_cast<std::int32_t>(i);
        t[i].text = "before the load";
    }
    return t;
}

} // namespace

TEST(ActionFileFaults, AFileCutOffAtAnyByteLoadsWholeOrChangesNothing) {
    TempFolder folder;
    const fs::path file = folder / "cut.vtl";
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"all fields set", encoded(filledTable())},
        {"defaults", readBytes(fixture("default.vtl"))},
        {"Windows-1252 texts", readBytes(fixture("windows1252.vtl"))},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        ASSERT_GT(f.bytes.size(), 500u);
        ActionTable whole = otherTable();
        {
            RecordingFileMessages boxes;
            writeBytes(file, f.bytes);
            ASSERT_TRUE(loadWithMessage(whole, boxes, nameOf(file)));
        }
        std::size_t loaded = 0;
        for (std::size_t cut = 0; cut < f.bytes.size(); ++cut) {
            writeBytes(file, f.bytes.substr(0, cut));
            ActionTable table = otherTable();
            RecordingFileMessages boxes;
            if (loadWithMessage(table, boxes, nameOf(file))) {
                // Only the last line's own end may be missing.
                ++loaded;
                EXPECT_EQ(table, whole) << "cut after " << cut << " bytes";
                EXPECT_TRUE(boxes.shown.empty());
                EXPECT_GE(cut, f.bytes.size() - 3) << "a cut file loaded";
            } else {
                ASSERT_EQ(table, otherTable()) << "cut after " << cut << " bytes";
                ASSERT_EQ(withoutReasons(boxes.shown), std::vector<ShownBox>{loadFailure});
            }
        }
        // The cuts inside "1 \r\n" of the last line: after the digit, the blank or the CR.
        EXPECT_LE(loaded, 3u);
    }
}

#ifndef _WIN32

namespace {

enum SaveChecks {
    Reported = 1, // the save's result and message boxes were as expected
    KeptOld = 2,  // right after it the folder held the old file unchanged, or nothing new
    Retried = 4,  // saving again with room to spare worked
};

// Saves the table in a child process whose files may grow to `limit` bytes, as on a disk
// that fills there; the child then lifts the limit and saves again, as the user would on
// retrying. Returns the SaveChecks bits that held, or 100 when the child could not be set up.
int saveUnderLimit(const TempFolder& folder, const fs::path& file, const ActionTable& table,
                   rlim_t limit, bool fits, const std::string* oldBytes) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead
        const rlimit lowered{limit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &lowered) != 0)
            _exit(100);
        std::vector<ShownBox> expected;
        if (oldBytes)
            expected.push_back(overwriteBox);
        if (!fits)
            expected.push_back(saveFailure);
        int result = 0;
        RecordingFileMessages first;
        if (saveWithQuestion(table, first, nameOf(file)) == fits &&
            withoutReasons(first.shown) == expected)
            result |= Reported;
        const std::vector<std::string> names = folder.names();
        if (fits ||
            (oldBytes ? names == std::vector<std::string>{"set.vtl"} && readBytes(file) == *oldBytes
                      : names.empty()))
            result |= KeptOld;
        const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &lifted);
        RecordingFileMessages again;
        if (saveWithQuestion(table, again, nameOf(file)))
            result |= Retried;
        _exit(result);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ActionFileFaults, ADiskThatFillsAtAnyPointOfASaveLosesNothing) {
    const std::string oldBytes = encoded(defaultTable());
    const ActionTable table = filledTable();
    const std::string newBytes = encoded(table);
    ASSERT_GT(newBytes.size(), 500u);
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an existing file" : "a new file");
        // Every limit through the first lines, then every 13th byte, to a little beyond
        // the file's size.
        for (rlim_t limit = 0; limit <= newBytes.size() + 8; limit += limit < 64 ? 1 : 13) {
            SCOPED_TRACE("room for " + std::to_string(limit) + " bytes");
            TempFolder folder;
            const fs::path file = folder / "set.vtl";
            if (existed)
                writeBytes(file, oldBytes);
            const bool fits = limit >= newBytes.size();
            const int result =
                saveUnderLimit(folder, file, table, limit, fits, existed ? &oldBytes : nullptr);
            ASSERT_NE(result, 100) << "the limit could not be set";
            ASSERT_GE(result, 0) << "the save crashed";
            EXPECT_TRUE(result & Reported) << "the save did not report what happened";
            EXPECT_TRUE(result & KeptOld) << "the failed save damaged or left files";
            EXPECT_TRUE(result & Retried) << "saving again once there was room failed";
            // The retry wrote the table whole and left no temporary file behind.
            EXPECT_EQ(readBytes(file), newBytes);
            EXPECT_EQ(folder.names(), std::vector<std::string>{"set.vtl"});
        }
    }
}

#endif
