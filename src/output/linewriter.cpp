#include "output/linewriter.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "nativefiles/nativefiles.h"

namespace vantorello {

namespace {

// The stream's descriptor, with what the stream itself still holds written first.
int flushedDescriptor(std::FILE* out) {
    std::fflush(out);
    return nativeFiles::descriptorOf(out);
}

} // namespace

struct LineWriter::Shared {
    int fd;
    std::size_t bound;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> queue;
    std::size_t queuedBytes = 0;
    bool writing = false; // a line is taken from the queue and not yet written
    bool broken = false;
    int writeError = 0;
    bool ending = false;
    std::uint64_t dropped = 0;

    bool idle() const { return queue.empty() && !writing; }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return !queue.empty() || ending; });
            if (queue.empty())
                return;
            std::string line = std::move(queue.front());
            queue.pop_front();
            queuedBytes -= line.size();
            writing = true;
            lock.unlock();
            // False once the output is gone for good (a reader that closed its end, say).
            const bool ok = nativeFiles::writeAll(fd, line);
            const int error = errno;
            lock.lock();
            writing = false;
            if (!ok) {
                // Nobody will read any of it; the rest is not waited for.
                broken = true;
                if (error != EPIPE)
                    writeError = error != 0 ? error : EIO;
                queue.clear();
                queuedBytes = 0;
            }
            changed.notify_all();
            if (broken)
                return;
        }
    }
};

LineWriter::LineWriter(int fd, std::size_t bound) : m_shared(std::make_shared<Shared>()) {
    m_shared->fd = fd;
    m_shared->bound = bound;
    // The thread holds the state too: when it is given up on, blocked in a write that never
    // returns, it outlives the writer and ends with the process.
    std::thread([s = m_shared] { s->run(); }).detach();
}

LineWriter::LineWriter(std::FILE* out, std::size_t bound)
    : LineWriter(flushedDescriptor(out), bound) {}

LineWriter::~LineWriter() {
    if (!m_finished)
        finish(std::chrono::milliseconds(200));
}

void LineWriter::write(std::string line) {
    std::lock_guard lock(m_shared->mutex);
    Shared& s = *m_shared;
    if (s.broken || s.ending)
        return;
    if (s.queuedBytes + line.size() > s.bound && !s.queue.empty()) {
        ++s.dropped;
        return;
    }
    s.queuedBytes += line.size();
    s.queue.push_back(std::move(line));
    s.changed.notify_all();
}

std::uint64_t LineWriter::dropped() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->dropped;
}

int LineWriter::writeError() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->writeError;
}

std::uint64_t LineWriter::finish(std::chrono::milliseconds patience) {
    m_finished = true;
    std::unique_lock lock(m_shared->mutex);
    Shared& s = *m_shared;
    s.ending = true;
    s.changed.notify_all();
    s.changed.wait_for(lock, patience, [&s] { return s.idle() || s.broken; });
    if (!s.broken) {
        s.dropped += s.queue.size() + (s.writing ? 1 : 0);
        s.queue.clear();
        s.queuedBytes = 0;
    }
    return s.dropped;
}

void writeWithin(int fd, std::string text, std::chrono::milliseconds patience) {
    LineWriter writer(fd);
    writer.write(std::move(text));
    writer.finish(patience);
}

void writeWithin(std::FILE* out, std::string text, std::chrono::milliseconds patience) {
    writeWithin(flushedDescriptor(out), std::move(text), patience);
}

} // namespace vantorello
