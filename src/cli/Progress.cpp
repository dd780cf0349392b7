// SPDX-License-Identifier: MIT
#include "Progress.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cstdio>
#include <string>

namespace wl::cli {

namespace {

void writeError(const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t done = ::write(STDERR_FILENO, p, left);
        // A write may take only part of the text, so the loop goes on from where it stopped. An
        // error or a zero-byte write ends it silently.
        if (done <= 0)
            return;  // the bar is a courtesy: never fail the run over it
        p += done;
        left -= static_cast<std::size_t>(done);
    }
}

std::string duration(double seconds)
{
    // The test catches negative values and NaN alike. tick passes -1 when no rate is known yet,
    // and anything beyond 99 hours also shows as "--:--".
    if (!(seconds >= 0) || seconds > 99.0 * 3600)
        return "--:--";
    // Rounds to the nearest second, so 59.6 seconds becomes 60 and shows as "01:00".
    const auto total = static_cast<long long>(seconds + 0.5);
    char text[32];
    // From an hour on, hours get no padding. For example, 3725 seconds shows as "1:02:05", and
    // under an hour the form is minutes and seconds.
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                      total % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60, total % 60);
    return text;
}

std::string rate(double perSecond)
{
    char text[32];
    // 2,500,000 rows a second shows as "2.5M/s" and 1,500 as "1.5k/s". Below a thousand the rate
    // has no decimals.
    if (perSecond >= 1e6)
        std::snprintf(text, sizeof text, "%.1fM/s", perSecond / 1e6);
    else if (perSecond >= 1e3)
        std::snprintf(text, sizeof text, "%.1fk/s", perSecond / 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f/s", perSecond);
    return text;
}

}  // namespace

Progress::Progress(std::uint64_t total, bool enabled)
    : m_total(total), m_enabled(enabled), m_start(Clock::now()), m_lastDraw(m_start)
{
}

bool Progress::wanted(const QByteArray& output, int errorFd, int outputFd)
{
    struct stat error {};
    // No bar unless standard error is a terminal whose device numbers can be read for the
    // comparisons below.
    if (!::isatty(errorFd) || ::fstat(errorFd, &error) != 0)
        return false;
    struct stat rows {};
    // Standard output is checked through its descriptor. A named file is checked by its path,
    // which follows symbolic links to the node they lead to.
    const bool found = output.isEmpty() || output == "-" ? ::fstat(outputFd, &rows) == 0
                                                         : ::stat(output.constData(), &rows) == 0;
    // A file that is not there yet is made as a regular file: no terminal.
    if (!found)
        return true;
    const bool sameNode = rows.st_dev == error.st_dev && rows.st_ino == error.st_ino;
    // A terminal reached through another node (/dev/pts/N named where standard error came
    // from a copy of it), or through /dev/tty, the program's own terminal.
    const bool sameTerminal =
        S_ISCHR(rows.st_mode) && (rows.st_rdev == error.st_rdev || rows.st_rdev == makedev(5, 0));
    return !sameNode && !sameTerminal;
}

void Progress::tick(std::uint64_t done)
{
    // The next clock read is counted from the rows reported now. A caller reporting in blocks of
    // 10000 ticks at 10000, then next at 18192.
    m_nextClockRead = done + kRowsBetweenClockReads;
    const Clock::time_point now = Clock::now();
    // Nothing appears in the first second, and redraws come at least 200 ms apart.
    if (now - m_start < std::chrono::seconds(1) ||
        (m_drawn && now - m_lastDraw < std::chrono::milliseconds(200)))
        return;
    m_lastDraw = now;
    m_drawn = true;

    const double elapsed = std::chrono::duration<double>(now - m_start).count();
    // A total of zero counts as complete, which avoids dividing by zero.
    const double fraction =
        m_total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(m_total);
    const double perSecond = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;
    // A left time of -1 means no rate yet, and duration shows it as "--:--".
    const double left = perSecond > 0 ? static_cast<double>(m_total - done) / perSecond : -1.0;

    constexpr int kWidth = 30;
    // Half done fills 15 of the 30 cells with '#' and the rest with '.'.
    const int filled = static_cast<int>(fraction * kWidth);
    std::string line = "\r[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kWidth - filled), '.');
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "] %3d%%  %llu/%llu  ", static_cast<int>(fraction * 100),
                  static_cast<unsigned long long>(done), static_cast<unsigned long long>(m_total));
    line += numbers;
    // The line starts with a carriage return and ends by erasing to the end of the line, so a
    // shorter draw leaves no characters of the longer one before it.
    line += rate(perSecond) + "  ETA " + duration(left) + "\x1b[K";
    writeError(line);
}

void Progress::finish()
{
    // A run that never drew writes nothing to standard error. Clearing m_drawn makes the
    // destructor's later call a no-op after an explicit finish.
    if (m_drawn)
        writeError("\r\x1b[K");
    m_drawn = false;
}

}  // namespace wl::cli
