// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace wl::test {

// Writes bytes to dir/name and returns the full path.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);
// The whole contents of a file; an empty array when it cannot be read.
QByteArray readFile(const QString& path);

// Puts something at dir/name that is not a regular file and cannot be read as one, and
// returns its path. Kinds: "FIFO", "link to a FIFO", "link to /dev/zero", "link loop"
// (name -> name.loop -> name), "folder", "socket" (a Unix socket's name, short enough
// for one: under a short folder).
QString makeNotAFile(const QString& dir, const QString& name, const QString& kind);
// Whether path still is what makeNotAFile made of that kind.
bool isStillNotAFile(const QString& path, const QString& kind);

// Frees a reader stuck on a FIFO: after the delay, keeps opening the FIFO for writing
// and closing it again, so a reader that waits for a writer (the fault under test)
// gets an end of file instead of hanging the test. An open for writing that does not
// wait succeeds only while a reader has the FIFO open, so freedReaders() tells, without
// a clock, whether anything opened it for reading.
class FifoUnblocker {
public:
    FifoUnblocker(const QString& fifo, int delayMs);
    ~FifoUnblocker();
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

    int freedReaders() const { return m_freed; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_freed{0};
    std::thread m_thread;
};

}  // namespace wl::test
