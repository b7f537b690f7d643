// The program started as scripts and careless users start it: standard descriptors closed,
// a --verbose reader that never reads, --help and --verbose into a full device. None of them
// may hang the window or pass for success.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "actionfile/actionfile.h"
#include "backandforth.h"
#include "spawned.h"

// After the Qt headers: Xlib's macros clash with Qt's names.
#include "support/xwindow.h"
#include <X11/extensions/XTest.h>

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (::pipe(fds) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
    // Fills it up, as a reader that stopped reading leaves it.
    void fill() const {
        const int flags = ::fcntl(write, F_GETFL);
        ::fcntl(write, F_SETFL, flags | O_NONBLOCK);
        const std::string chunk(4096, '.');
        while (::write(write, chunk.data(), chunk.size()) > 0) {
        }
        ::fcntl(write, F_SETFL, flags);
    }
};

} // namespace

TEST(ProgramDescriptors, ClosedStandardDescriptorsAreTheNullDeviceAndTheRunGoesOn) {
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    QTemporaryDir dir;
    const std::string file = backAndForth(dir.filePath(QStringLiteral("tick.vtl")).toStdString());
    const struct {
        const char* what;
        Launch launch;
        std::vector<int> closedFds;
    } cases[] = {
        // The X connection took descriptor 1 and got the status lines.
        {"output closed", {{"--verbose", "--autostart", file}, inherit, closed, inherit, {}}, {1}},
        // The toolkit's warning about the runtime folder went into the X connection.
        {"error closed, no runtime folder",
         {{"--autostart", file}, inherit, inherit, closed, {"XDG_RUNTIME_DIR"}},
         {2}},
        {"input closed", {{"--autostart", file}, closed, inherit, inherit, {}}, {0}},
        {"all three closed",
         {{"--verbose", "--autostart", file}, closed, closed, closed, {"XDG_RUNTIME_DIR"}},
         {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        park(x.dpy);
        Spawned p(c.launch);
        ASSERT_GT(p.pid(), 0);
        EXPECT_GE(switches(x.dpy, runDeadlineMs, 2), 2) << "the run did not go on";
        for (int fd : c.closedFds)
            EXPECT_EQ(p.descriptor(fd), "/dev/null") << "descriptor " << fd;
        ::kill(p.pid(), SIGTERM);
        EXPECT_NE(p.wait(5000), -1) << "did not end on SIGTERM";
    }
}

TEST(ProgramDescriptors, HelpAndVersionThatCannotBeWrittenExitWithOneAndSaySo) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const struct {
        const char* option;
        int out;
        const char* reason;
    } cases[] = {
        {"--help", closed, "standard output is closed"},
        {"--help", full, "No space left on device"},
        {"--version", closed, "standard output is closed"},
        {"--version", full, "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + (c.out == closed ? " >&-" : " >/dev/full"));
        Pipe err;
        Spawned p({{c.option}, inherit, c.out, err.write, {"DISPLAY"}});
        err.closeWrite();
        const std::string said = readFor(err.read, 5000);
        const int status = p.wait(5000);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(said.find("vantorello: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
    ::close(full);
}

TEST(ProgramDescriptors, AVerboseReaderThatNeverReadsHoldsUpNeitherTheRunNorF6NorTheEnd) {
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    QTemporaryDir dir;
    const std::string file = backAndForth(dir.filePath(QStringLiteral("tick.vtl")).toStdString());
    park(x.dpy);
    Pipe out, err;
    out.fill();
    Spawned p({{"--verbose", "--autostart", file}, inherit, out.write, err.write, {}});
    out.closeWrite();
    err.closeWrite();
    ASSERT_GT(p.pid(), 0);
    EXPECT_GE(switches(x.dpy, runDeadlineMs, 2), 2) << "the run waited for the reader";

    // F6 stops the run: the pointer stays where it is.
    key(x.dpy, "F6", true);
    key(x.dpy, "F6", false);
    EXPECT_TRUE(heldStill(x.dpy, 2200, runDeadlineMs)) << "F6 did not stop the run";

    const auto asked = std::chrono::steady_clock::now();
    ::kill(p.pid(), SIGTERM);
    const int status = p.wait(5000);
    ASSERT_NE(status, -1) << "the end waited for the reader";
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(), 2.0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const std::string said = readFor(err.read, 1000);
    EXPECT_NE(said.find(" dropped: standard output was not being read"), std::string::npos) << said;
}

// The lines are lost from the first, and the user hears so once, while the run goes on.
TEST(ProgramDescriptors, VerboseIntoAFullDeviceSaysSoOnceAndTheRunGoesOn) {
    XConnection x;
    ASSERT_NE(x.dpy, nullptr);
    QTemporaryDir dir;
    const std::string file = backAndForth(dir.filePath(QStringLiteral("tick.vtl")).toStdString());
    park(x.dpy);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    Pipe err;
    Spawned p({{"--verbose", "--autostart", file}, inherit, full, err.write, {}});
    ::close(full);
    err.closeWrite();
    ASSERT_GT(p.pid(), 0);
    EXPECT_GE(switches(x.dpy, runDeadlineMs, 3), 3) << "the run did not go on";
    // Said as the next line came, not only at the end.
    std::string said = readFor(err.read, 500);
    const std::string notice =
        "vantorello: status lines cannot be written to standard output: No space left on device\n";
    EXPECT_NE(said.find(notice), std::string::npos) << said;
    ::kill(p.pid(), SIGTERM);
    EXPECT_NE(p.wait(10000), -1);
    said += readFor(err.read, 1000);
    EXPECT_EQ(said.find(notice), said.rfind(notice)) << "said more than once: " << said;
}
