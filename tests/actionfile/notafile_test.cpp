// Loading what cannot be an action set: a pipe, a device, a socket, a folder or a file
// larger than the largest valid one is refused at once, without waiting for a writer and
// without being read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "actionfile/actionfile.h"
#include "actionfile/actionformat.h"
#include "filehelpers.h"
#include "recordingfilemessages.h"
#include "tablehelpers.h"

using namespace vantorello;

namespace {

using Clock = std::chrono::steady_clock;

const std::string tooLarge =
    "The file is larger than an action set can be (2376659 bytes at most).";

// The largest file the program can write: every number at its longest, every text at the
// limit in characters of three UTF-8 bytes, and an extra section of as many lines as it
// holds, each of the most bytes a line takes.
std::string largestFile() {
    std::string euros;
    for (std::size_t n = 0; n < textLimit; ++n)
        euros += "\u20ac";
    std::vector<std::string> lines;
    for (int i = 0; i < nbActions; ++i) {
        const std::vector<std::string> r = {"sep",     slotLine(i), "-2147483648 ", "-2147483648 ",
                                            "-32768 ", euros,       euros,          "-2147483648 ",
                                            "-32768 ", "-32768 "};
        lines.insert(lines.end(), r.begin(), r.end());
    }
    lines.insert(lines.end(),
                 {"[extra]", "step-ms 1000", "stop-rounds 1000000000",
                  "stop-after 0000099h0000059m0000059s", "at-pointer 0 1 2 3 4 5 6 7 8 9"});
    std::string tail;
    for (std::size_t n = 0; n < 1363; ++n)
        tail += "\u20ac";
    while (lines.size() < static_cast<std::size_t>(nbActions) * 10 + 1 + extraLinesLimit) {
        std::string line = "key" + std::to_string(lines.size()) + " ";
        line.append(extraLineLimit - line.size() - tail.size(), 'v');
        lines.push_back(line + tail);
    }
    return fileText(lines);
}

long maxResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Refusal {
    bool loaded = true;
    std::vector<ShownBox> shown;
    double seconds = 0;
    bool tableKept = false;
};

// The load in a thread of its own, so that one that blocks fails the test instead of
// hanging it; `unblock` then frees it.
Refusal loadWithin(
    const fs::path& name, const std::function<void()>& unblock = [] {}) {
    auto task = std::async(std::launch::async, [name] {
        Refusal r;
        RecordingFileMessages boxes;
        ActionTable table = filledTable();
        const auto start = Clock::now();
        r.loaded = loadWithMessage(table, boxes, nameOf(name));
        r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        r.shown = boxes.shown;
        r.tableKept = table == filledTable();
        return r;
    });
    if (task.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the load blocked";
        unblock();
    }
    return task.get();
}

} // namespace

TEST(ActionFileNotAFile, PipesDevicesSocketsAndHugeFilesAreRefusedAtOnce) {
    TempFolder folder;
    const fs::path fifo = folder / "x.vtl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "zero.vtl");
    fs::create_symlink("/dev/urandom", folder / "random.vtl");
    fs::create_directory(folder / "folder.vtl");
    const fs::path sparse = folder / "sparse.vtl";
    {
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 2LL * 1024 * 1024 * 1024), 0); // 2 GB, all holes
        ::close(fd);
    }
    const fs::path socketName = folder / "socket.vtl";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketName.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketName.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"x.vtl", "This is a named pipe, not a file."},
        {"zero.vtl", "This is a device, not a file."},
        {"random.vtl", "This is a device, not a file."},
        {"folder.vtl", "This is a folder, not a file."},
        {"sparse.vtl", tooLarge},
        {"socket.vtl", "This is a socket, not a file."},
    };
    const long residentBefore = maxResidentKb();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal r = loadWithin(folder / c.name, [&] {
            // A writer frees an open that waits for one.
            const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0)
                ::close(w);
        });
        EXPECT_FALSE(r.loaded);
        EXPECT_TRUE(r.tableKept);
        EXPECT_EQ(r.shown, std::vector<ShownBox>{withReason(loadFailure, c.reason)});
        EXPECT_LT(r.seconds, 0.5);
    }
    // Nothing was read whole: not the 2 GB, not the endless device.
    EXPECT_LT(maxResidentKb() - residentBefore, 50 * 1024);
    ::close(sock);
}

TEST(ActionFileNotAFile, TheLargestValidFileLoadsAndOneByteMoreIsRefused) {
    TempFolder folder;
    const std::string largest = largestFile();
    // Short of the limit only by the known keys' short values.
    ASSERT_LE(largest.size(), maxFileSize);
    ASSERT_GT(largest.size(), maxFileSize - 4 * extraLineLimit);
    const fs::path file = folder / "large.vtl";

    writeBytes(file, largest);
    ActionTable table = filledTable();
    RecordingFileMessages boxes;
    ASSERT_TRUE(loadWithMessage(table, boxes, nameOf(file)));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(table[9].text.size(), 3 * textLimit);
    EXPECT_EQ(table[9].x, -2147483648);

    // What follows the last record is never read, but it still makes the file too large.
    writeBytes(file, largest + std::string(maxFileSize + 1 - largest.size(), 'x'));
    const Refusal r = loadWithin(file);
    EXPECT_FALSE(r.loaded);
    EXPECT_TRUE(r.tableKept);
    EXPECT_EQ(r.shown, std::vector<ShownBox>{withReason(loadFailure, tooLarge)});
}
