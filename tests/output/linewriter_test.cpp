// The writer behind --verbose with real pipes: a reader that reads gets every line in order;
// one that stalls costs the caller nothing and loses whole lines only, counted; one that has
// gone away costs nothing either.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "output/checkedwrite.h"
#include "output/linewriter.h"

using namespace vantorello;
using Clock = std::chrono::steady_clock;

namespace {

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        if (read >= 0)
            ::close(read);
        if (write >= 0)
            ::close(write);
    }
    std::string drain() const {
        std::string out;
        char buffer[65536];
        for (;;) {
            pollfd p{read, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                return out;
            const ssize_t n = ::read(read, buffer, sizeof buffer);
            if (n <= 0)
                return out;
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
};

std::string line(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "%6d s  Doing action :  1 : Left Click\n", n);
    return text;
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

} // namespace

TEST(LineWriter, AReaderThatReadsGetsEveryLineInOrder) {
    Pipe p;
    std::string got;
    std::thread reader([&] { got = p.drain(); });
    std::string sent;
    {
        // Room for every line: a starved reader thread on a loaded machine must not turn
        // this into a test of the bound, which has tests of its own.
        LineWriter w(p.write, 1024 * 1024);
        for (int n = 0; n < 2000; ++n) {
            sent += line(n);
            w.write(line(n));
            if (n % 100 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Generous: a loaded machine may leave the writer thread and the reader waiting.
        EXPECT_EQ(w.finish(std::chrono::milliseconds(10000)), 0u);
    }
    reader.join();
    EXPECT_EQ(got, sent);
}

TEST(LineWriter, AStalledReaderCostsTheCallerNothingAndLosesWholeLinesOnly) {
    Pipe p;
    LineWriter w(p.write, 8 * 1024);
    const int total = 20000; // about 900 KB: far beyond the pipe and the queue
    double slowest = 0;
    const auto start = Clock::now();
    for (int n = 0; n < total; ++n) {
        const auto before = Clock::now();
        w.write(line(n));
        slowest = std::max(slowest, secondsSince(before));
    }
    // A caller that waited for this reader would wait for good (it reads only below), so
    // the bounds are loose enough for a loaded machine's scheduling and still catch that.
    EXPECT_LT(secondsSince(start), 10.0);
    EXPECT_LT(slowest, 1.0);
    EXPECT_GT(w.dropped(), 0u);

    // The reader comes back: what it gets is whole lines in their order, and what it does
    // not get is counted.
    std::string got;
    std::thread reader([&] { got = p.drain(); });
    const std::uint64_t dropped = w.finish(std::chrono::milliseconds(2000));
    reader.join();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), '\n');
    std::size_t lines = 0;
    int last = -1;
    for (std::size_t at = 0; at < got.size(); at = got.find('\n', at) + 1) {
        const int n = std::atoi(got.c_str() + at);
        EXPECT_EQ(got.substr(at, line(n).size()), line(n));
        EXPECT_GT(n, last);
        last = n;
        ++lines;
    }
    EXPECT_EQ(lines + dropped, static_cast<std::uint64_t>(total));
}

TEST(LineWriter, TheEndWaitsForAStalledReaderOnlyAsLongAsItWasAsked) {
    // The thread given up on meets a closed reader at the test's end.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe p;
    {
        // Full before the first line: the writer's thread blocks in its first write.
        const int flags = ::fcntl(p.write, F_GETFL);
        ::fcntl(p.write, F_SETFL, flags | O_NONBLOCK);
        const std::string chunk(4096, '.');
        while (::write(p.write, chunk.data(), chunk.size()) > 0) {
        }
        ::fcntl(p.write, F_SETFL, flags);
    }
    const auto start = Clock::now();
    LineWriter w(p.write);
    for (int n = 0; n < 10; ++n)
        w.write(line(n));
    EXPECT_EQ(w.finish(std::chrono::milliseconds(200)), 10u);
    const double took = secondsSince(start);
    EXPECT_GE(took, 0.19);
    // The reader never comes: a writer that waited for it would never end.
    EXPECT_LT(took, 5.0);
    w.write(line(11)); // after the end: neither queued nor counted
    EXPECT_EQ(w.dropped(), 10u);
}

// A device that takes nothing ends the writing with its reason; a reader that left does not
// count as a failure to report.
TEST(LineWriter, AnOutputThatFailsKeepsWhy) {
    std::signal(SIGPIPE, SIG_IGN);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    {
        LineWriter w(full);
        EXPECT_EQ(w.writeError(), 0);
        w.write(line(1));
        w.finish(std::chrono::milliseconds(2000));
        EXPECT_EQ(w.writeError(), ENOSPC);
    }
    ::close(full);

    Pipe p;
    ::close(p.read);
    p.read = -1;
    LineWriter w(p.write);
    w.write(line(1));
    w.finish(std::chrono::milliseconds(2000));
    EXPECT_EQ(w.writeError(), 0);
}

TEST(LineWriter, AReaderThatWentAwayCostsNothing) {
    std::signal(SIGPIPE, SIG_IGN);
    Pipe p;
    ::close(p.read);
    p.read = -1;
    LineWriter w(p.write);
    const auto start = Clock::now();
    for (int n = 0; n < 1000; ++n)
        w.write(line(n));
    // Half the patience: the end did not wait for what nobody reads.
    w.finish(std::chrono::milliseconds(5000));
    EXPECT_LT(secondsSince(start), 2.5);
}

// A stream's own buffer is written before the first line, so nothing said on the stream
// before the log began comes after it.
TEST(LineWriter, OnAStreamWhatTheStreamHeldComesFirst) {
    Pipe p;
    std::FILE* out = fdopen(p.write, "w");
    ASSERT_NE(out, nullptr);
    p.write = -1;
    std::setvbuf(out, nullptr, _IOFBF, 4096);
    std::fputs("held by the stream\n", out);
    {
        LineWriter w(out);
        w.write(line(1));
        // Generous: a loaded machine may leave the writer thread and the reader waiting.
        EXPECT_EQ(w.finish(std::chrono::milliseconds(10000)), 0u);
    }
    writeWithin(out, line(2), std::chrono::milliseconds(2000));
    std::fclose(out);
    EXPECT_EQ(p.drain(), "held by the stream\n" + line(1) + line(2));
}

TEST(CheckedWrite, AFullDeviceAndAClosedOutputAreErrorsAPipeIsNot) {
    std::string reason;
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(checkedWrite(full, "Usage: vantorello\n", false, reason));
    EXPECT_EQ(reason, "No space left on device");
    std::fclose(full);

    std::FILE* null = std::fopen("/dev/null", "w");
    ASSERT_NE(null, nullptr);
    EXPECT_FALSE(checkedWrite(null, "Usage: vantorello\n", true, reason));
    EXPECT_EQ(reason, "standard output is closed");
    std::fclose(null);

    Pipe p;
    std::FILE* out = fdopen(p.write, "w");
    ASSERT_NE(out, nullptr);
    p.write = -1;
    EXPECT_TRUE(checkedWrite(out, "vantorello 1.0.0\n", false, reason));
    std::fclose(out);
    EXPECT_EQ(p.drain(), "vantorello 1.0.0\n");
}
