// Saving: the program asks before replacing a file, and a save that fails part-way leaves
// the old file as it was and no stray file beside it.
#include <gtest/gtest.h>

#include <functional>

#include "actionfile/actionfile.h"
#include "filehelpers.h"
#include "recordingfilemessages.h"
#include "tablehelpers.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace vantorello;

namespace {

const std::string oldBytes = "old contents\r\nkept as they were\r\n";

// Gives the bytes a save under a new name produces, as the yardstick for saves that replace a
// file, follow a link or use a long name. It shows only that two saves agree; the format itself is
// not checked here.
std::string savedBytes(const ActionTable& table) {
    TempFolder folder;
    RecordingFileMessages boxes;
    EXPECT_TRUE(saveWithQuestion(table, boxes, nameOf(folder / "x.vtl")));
    return readBytes(folder / "x.vtl");
}

} // namespace

TEST(ActionFileSave, TheOutcomeSaysWhatHappenedAndOnlyReplaceOverwrites) {
    TempFolder folder;
    const fs::path file = folder / "set.vtl";
    const fs::path plain = folder / "plain";
    writeBytes(plain, oldBytes);
    // `existing` puts the old bytes in place first, `replace` is the permission passed to the
    // save, and `written` says whether the new bytes must be there afterwards. An existing file
    // without that permission gives Exists rather than Failed, so a caller can tell a question to
    // ask from an error to report.
    const struct {
        const char* what;
        std::string name;
        bool existing;
        bool replace;
        SaveOutcome outcome;
        bool written;
    } cases[] = {
        {"new file", nameOf(file), false, false, SaveOutcome::Saved, true},
        {"new file, replace asked", nameOf(file), false, true, SaveOutcome::Saved, true},
        {"existing file", nameOf(file), true, false, SaveOutcome::Exists, false},
        {"existing file, replace asked", nameOf(file), true, true, SaveOutcome::Saved, true},
        {"empty name", "", false, true, SaveOutcome::Failed, false},
        {"folder part is a file", nameOf(plain / "set.vtl"), false, true, SaveOutcome::Failed,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove(file, ec);
        if (c.existing)
            writeBytes(file, oldBytes);
        std::string reason;
        // `reason` stays empty for Saved and Exists, and for the empty name even though that is
        // Failed; only the path through a plain file must fill it.
        EXPECT_EQ(saveActions(filledTable(), c.name, c.replace, reason), c.outcome);
        // A failure with a file name behind it says why.
        EXPECT_EQ(reason.empty(), c.outcome != SaveOutcome::Failed || c.name.empty()) << reason;
        if (c.written)
            EXPECT_EQ(readBytes(file), savedBytes(filledTable()));
        else if (c.existing)
            EXPECT_EQ(readBytes(file), oldBytes);
        else
            EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readBytes(plain), oldBytes);
    }
}

TEST(ActionFileSave, ANewFileIsWrittenWithoutAQuestion) {
    TempFolder folder;
    RecordingFileMessages boxes;
    const fs::path file = folder / "new.vtl";
    EXPECT_TRUE(saveWithQuestion(filledTable(), boxes, nameOf(file)));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"new.vtl"});
    EXPECT_EQ(readBytes(file), savedBytes(filledTable()));
}

TEST(ActionFileSave, NamesAreUtf8ForTheFileSystem) {
    TempFolder folder;
    const std::string name = "Aktionen für 日本.vtl";
    const fs::path file = folder / name;
    RecordingFileMessages boxes;
    EXPECT_TRUE(saveWithQuestion(filledTable(), boxes, nameOf(file)));
    EXPECT_EQ(folder.names(), std::vector<std::string>{name});
    ActionTable table = defaultTable();
    EXPECT_TRUE(loadWithMessage(table, boxes, nameOf(file)));
    EXPECT_EQ(table, filledTable());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(ActionFileSave, NoKeepsTheFileYesReplacesIt) {
    TempFolder folder;
    const fs::path file = folder / "set.vtl";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        writeBytes(file, oldBytes);
        RecordingFileMessages boxes;
        boxes.answers = {yes};
        // The scripted answer is also the expected result. With No the call returns false, yet the
        // question stays the only box: declining is not an error.
        EXPECT_EQ(saveWithQuestion(filledTable(), boxes, nameOf(file)), yes);
        EXPECT_EQ(boxes.shown, std::vector<ShownBox>{overwriteBox});
        EXPECT_EQ(boxes.askedAbout, std::vector<std::string>{nameOf(file)});
        EXPECT_EQ(readBytes(file), yes ? savedBytes(filledTable()) : oldBytes);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"set.vtl"});
    }
}

TEST(ActionFileSave, EmptyNameDoesNothing) {
    RecordingFileMessages boxes;
    // saveActions calls an empty name Failed without a reason; here the caller just gets false,
    // with neither question nor failure box.
    EXPECT_FALSE(saveWithQuestion(filledTable(), boxes, ""));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(ActionFileSave, AFolderPartThatIsAFileFails) {
    TempFolder folder;
    const fs::path plain = folder / "plain";
    writeBytes(plain, oldBytes);
    RecordingFileMessages boxes;
    // The target does not exist, so no overwrite question comes before the failure.
    EXPECT_FALSE(saveWithQuestion(filledTable(), boxes, nameOf(plain / "set.vtl")));
#ifdef _WIN32
    // Windows reports a path through a file as one that does not exist.
    const char* reason = "The folder does not exist.";
#else
    const char* reason = "A part of the path is not a folder.";
#endif
    EXPECT_EQ(boxes.shown, std::vector<ShownBox>{withReason(saveFailure, reason)});
    EXPECT_EQ(readBytes(plain), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plain"});
}

TEST(ActionFileSave, TextsNoFileCanCarryAreRefusedAndTheFileKept) {
    // A line feed would split its line and shift every later field; the other controls and
    // an overlong text would make a file that no load takes back.
    const struct {
        std::size_t slot;
        bool kind;
        std::string text;
        std::string reason;
    } cases[] = {
        {3, false, "two\nlines",
         "The text of slot 3 holds a control character (code 10), which no action text can hold."},
        {0, false, "cr\r",
         "The text of slot 0 holds a control character (code 13), which no action text can hold."},
        {9, true, "Left\x1b",
         "The kind name of slot 9 holds a control character (code 27), which no action text can "
         "hold."},
        {5, false, std::string(32768, 'x'),
         "The text of slot 5 is 32768 characters long; an action text holds at most 32767."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TempFolder folder;
        const fs::path file = folder / "set.vtl";
        writeBytes(file, oldBytes);
        ActionTable table = filledTable();
        if (c.kind)
            table[c.slot].setKind(c.text);
        else
            table[c.slot].text = c.text;
        RecordingFileMessages boxes;
        EXPECT_FALSE(saveWithQuestion(table, boxes, nameOf(file)));
        // The question comes first and, with no answer scripted, is answered Yes; the text is
        // refused only after that, and the old file still has to survive.
        EXPECT_EQ(boxes.shown,
                  (std::vector<ShownBox>{overwriteBox, withReason(saveFailure, c.reason)}));
        EXPECT_EQ(readBytes(file), oldBytes);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"set.vtl"});
    }
}

TEST(ActionFileSave, TextsAtTheLimitSaveAndLoadWhole) {
    TempFolder folder;
    const fs::path file = folder / "set.vtl";
    ActionTable table = filledTable();
    table[4].text = std::string(32767, 'z');
    // The limit counts characters, not bytes: this one takes three bytes in UTF-8, so the kind
    // name is 32767 * 3 = 98301 bytes long and must still pass.
    std::string wide;
    for (std::size_t n = 0; n < 32767; ++n)
        wide += "\u65e5";
    table[2].setKind(wide);
    RecordingFileMessages boxes;
    ASSERT_TRUE(saveWithQuestion(table, boxes, nameOf(file)));
    ActionTable back = defaultTable();
    ASSERT_TRUE(loadWithMessage(back, boxes, nameOf(file)));
    EXPECT_EQ(back, table);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(ActionFileSave, EveryNameTheFileSystemTakesSaves) {
    // The temporary file's name is its own, not the target's with more added.
    for (const std::size_t length : {249u, 251u, 255u}) {
        SCOPED_TRACE(length);
        TempFolder folder;
        // The length includes the four characters of ".vtl": 255, the longest name common file
        // systems allow, is 251 letters and the ending. A suffix added to that name for a
        // temporary file would already make it too long.
        const std::string name = std::string(length - 4, 'n') + ".vtl";
        RecordingFileMessages boxes;
        EXPECT_TRUE(saveWithQuestion(filledTable(), boxes, nameOf(folder / name)));
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(folder.names(), std::vector<std::string>{name});
        EXPECT_EQ(readBytes(folder / name), savedBytes(filledTable()));
    }
}

#ifdef _WIN32

TEST(ActionFileSave, AReadOnlyTargetFailsAndIsKept) {
    TempFolder folder;
    const fs::path file = folder / "set.vtl";
    writeBytes(file, oldBytes);
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    RecordingFileMessages boxes;
    EXPECT_FALSE(saveWithQuestion(filledTable(), boxes, nameOf(file)));
    EXPECT_EQ(boxes.shown,
              (std::vector<ShownBox>{overwriteBox,
                                     withReason(saveFailure, "The file may not be written.")}));
    EXPECT_EQ(readBytes(file), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"set.vtl"});
    // Windows refuses to delete a read-only file, so the write permission returns before the
    // folder can be removed.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

#else

namespace {

// Runs the save in a child process after `prepare` (limits, another user) and returns
// whether it reported failure exactly as expected; the parent then looks at the files.
// A reason given must be the one on the failure's second line.
bool saveInChild(const fs::path& file, bool expectSaved, const std::function<bool()>& prepare,
                 const std::string& reason = {}) {
    // A process that has given up root or lowered its hard limits cannot take that back, so this
    // happens in a child and the test runner stays as it was. The child reports by exit code: 0
    // for the expected outcome, 1 for another, 2 when `prepare` failed.
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the destructors and exit handlers the child inherited, so it can neither
        // clean up the parent's folder nor go on with the remaining tests.
        if (!prepare())
            _exit(2);
        RecordingFileMessages boxes;
        const bool saved = saveWithQuestion(filledTable(), boxes, nameOf(file));
        const std::vector<ShownBox> expected =
            expectSaved ? std::vector<ShownBox>{overwriteBox}
                        : std::vector<ShownBox>{overwriteBox, saveFailure};
        // withoutReasons marks a failure that gave no reason, so a bare failure never counts as
        // expected. The call to back() comes last in the chain: the comparison before it has
        // already shown that there is a box.
        _exit(saved == expectSaved && withoutReasons(boxes.shown) == expected &&
                      (reason.empty() || boxes.shown.back() == withReason(saveFailure, reason))
                  ? 0
                  : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code and counts as a failure. Code 2 gets its own
    // message, so a failed setup is not mistaken for a failed save.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "the child could not be set up";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(ActionFileSave, AWriteThatFailsPartWayKeepsTheOldFile) {
    TempFolder folder;
    const fs::path file = folder / "set.vtl";
    writeBytes(file, oldBytes);
    EXPECT_TRUE(saveInChild(
        file, false,
        [] {
            std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
            // The limit of 200 bytes is sure to cut the write short: the 100 line ends of ten
            // records take 200 bytes as CR LF, before a single character of content.
            const rlimit limit{200, 200};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        "The file is larger than the system allows here."));
    EXPECT_EQ(readBytes(file), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"set.vtl"});
}

TEST(ActionFileSave, AReadOnlyTargetFailsAndIsKept) {
    // As root permission bits do not stop a write, so the child saves as another user.
    const uid_t nobody = 65534;
    // The writable turn is the control: it runs the same child under the same user, so a failure
    // in the other turn comes from the file's mode.
    for (const bool readonly : {true, false}) {
        SCOPED_TRACE(readonly ? "read-only" : "writable");
        TempFolder folder;
        const fs::path file = folder / "set.vtl";
        writeBytes(file, oldBytes);
        // Renaming a new file over an old one needs write permission on the folder only, so the
        // target's own mode has to be looked at before it is replaced.
        fs::permissions(file, readonly ? fs::perms(0444) : fs::perms(0644));
        // The child needs the folder as well as the file, because a save creates its new file
        // there.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(folder.path().c_str(), nobody, nobody), 0);
            ASSERT_EQ(chown(file.c_str(), nobody, nobody), 0);
        }
        // The group changes before the user, since after setuid the process may no longer change
        // its group. Without root the child stays the user it is, whom the mode already binds.
        EXPECT_TRUE(saveInChild(
            file, !readonly,
            [&] { return geteuid() != 0 || (setgid(nobody) == 0 && setuid(nobody) == 0); },
            readonly ? "The file may not be written." : ""));
        EXPECT_EQ(readBytes(file) == oldBytes, readonly);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"set.vtl"});
    }
}

TEST(ActionFileSave, AFolderThatAllowsNoNewFileKeepsTheSafeSaveAndSaysWhy) {
    // The file may be written, its folder not: the save still goes through a new file, so
    // that a full disk can never leave the old one half written, and says what stopped it.
    const uid_t nobody = 65534;
    TempFolder folder;
    const fs::path inner = folder / "shared";
    fs::create_directory(inner);
    const fs::path file = inner / "set.vtl";
    writeBytes(file, oldBytes);
    fs::permissions(file, fs::perms(0666));
    // 0555 lets the child enter the folder but add no name to it. The file itself is open to every
    // user, so only the folder can stop the save.
    fs::permissions(inner, fs::perms(0555));
    EXPECT_TRUE(saveInChild(
        file, false, [&] { return geteuid() != 0 || (setgid(nobody) == 0 && setuid(nobody) == 0); },
        "The folder does not allow new files; save elsewhere."));
    EXPECT_EQ(readBytes(file), oldBytes);
    fs::permissions(inner, fs::perms(0755));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(inner))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"set.vtl"});
}

TEST(ActionFileSave, ASymbolicLinkIsFollowedAndItsFileReplaced) {
    TempFolder folder;
    fs::create_directory(folder / "real");
    const fs::path real = folder / "real" / "set.vtl";
    writeBytes(real, oldBytes);
    // The link targets are relative and so count from the folder that holds the link, not from the
    // working directory.
    fs::create_symlink(fs::path("real") / "set.vtl", folder / "link.vtl");
    fs::create_symlink("link.vtl", folder / "chain.vtl");
    // Points to a file that does not exist yet: the save creates it there, and with nothing to
    // replace there is no question.
    fs::create_symlink(fs::path("real") / "later.vtl", folder / "dangling.vtl");

    const struct {
        const char* name;
        std::vector<ShownBox> shown;
        fs::path replaced;
    } cases[] = {
        {"link.vtl", {overwriteBox}, real},
        {"chain.vtl", {overwriteBox}, real},
        {"dangling.vtl", {}, folder / "real" / "later.vtl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(real, oldBytes);
        RecordingFileMessages boxes;
        EXPECT_TRUE(saveWithQuestion(filledTable(), boxes, nameOf(folder / c.name)));
        EXPECT_EQ(boxes.shown, c.shown);
        // A rename onto the link's own name would turn it into a plain file and leave the real one
        // as it was.
        EXPECT_TRUE(fs::is_symlink(folder / c.name));
        EXPECT_EQ(readBytes(c.replaced), savedBytes(filledTable()));
    }
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"chain.vtl", "dangling.vtl", "link.vtl", "real"}));
}

TEST(ActionFileSave, TheReplacedFileKeepsItsPermissions) {
    TempFolder folder;
    const fs::path file = folder / "set.vtl";
    // A new file gets its mode from the umask, commonly 0644, which is none of these three; the
    // replaced file's mode has to be carried over.
    for (const auto mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
        writeBytes(file, oldBytes);
        fs::permissions(file, mode);
        RecordingFileMessages boxes;
        EXPECT_TRUE(saveWithQuestion(filledTable(), boxes, nameOf(file)));
        EXPECT_EQ(fs::status(file).permissions(), mode);
        EXPECT_EQ(readBytes(file), savedBytes(filledTable()));
    }
}

TEST(ActionFileSave, ADeviceOrPipeIsNotSwappedForAPlainFile) {
    TempFolder folder;
    const fs::path pipe = folder / "pipe.vtl";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    RecordingFileMessages boxes;
    // Opening a pipe for writing waits for a reader, and there is none here, so the save has to
    // see what the target is before it opens it. The question still comes first, because the name
    // exists.
    EXPECT_FALSE(saveWithQuestion(filledTable(), boxes, nameOf(pipe)));
    EXPECT_EQ(boxes.shown,
              (std::vector<ShownBox>{
                  overwriteBox,
                  withReason(saveFailure,
                             "This is a device or a pipe, not a file; it is not replaced.")}));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"pipe.vtl"});
}

#endif
