// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdint>

namespace wl::cli {

// The progress bar on standard error: rows done, rate and time left. It appears only
// when the run has taken more than a second and is drawn at most five times a second;
// the clock is read once every few thousand rows, so a short run pays nothing.
class Progress {
public:
    Progress(std::uint64_t total, bool enabled);

    // done: the rows done so far. Runs report as often as suits them, a row at a time
    // or a block of thousands at once: the clock is read by rows, not by reports.
    void update(std::uint64_t done)
    {
        if (m_enabled && done >= m_nextClockRead)
            tick(done);
    }
    // Removes the bar, if one was drawn; also when a stopped run unwinds, so the
    // message that follows starts on a clean line.
    void finish();
    ~Progress() { finish(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Whether a bar belongs on standard error at all: only on a terminal, and not when
    // the rows themselves go to that same terminal, where the bar would cut into them.
    // output is the -o name (empty or "-": standard output); the devices are compared,
    // not the names, so /dev/stdout, /dev/fd/1 or the terminal's own name count as the
    // terminal they lead to. The descriptors are standard error's and standard output's.
    static bool wanted(const QByteArray& output, int errorFd = 2, int outputFd = 1);

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint32_t kRowsBetweenClockReads = 8192;

    void tick(std::uint64_t done);

    std::uint64_t m_total;
    bool m_enabled;
    bool m_drawn = false;
    std::uint64_t m_nextClockRead = kRowsBetweenClockReads;
    Clock::time_point m_start;
    Clock::time_point m_lastDraw;
};

}  // namespace wl::cli
