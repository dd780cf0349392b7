// SPDX-License-Identifier: MIT
#include "Settings.h"

#include "Error.h"
#include "IniText.h"
#include "LinkChain.h"
#include "RegularFile.h"
#include "SafeReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace wl {

// The store edits the file's text line by line (IniText) instead of letting QSettings
// rewrite it: what a user typed into the file stays, and a write costs one read and one
// replacement, not QSettings' lock-file dance with two forced flushes (about 3 ms a
// keystroke on an ordinary disk).

namespace {

// A failed system call, described the way the error boxes describe them.
Error systemError(int errnoValue, const QString& path)
{
    return Error(systemErrorText(errnoValue) + QStringLiteral(": ") + path);
}

// The file is a few kilobytes; a file past this is not ours (a link to a /proc file or
// to a disk image), and is treated as unreadable rather than read into memory.
constexpr qsizetype kMaxFileBytes = 16 * 1024 * 1024;

// A write given up because another program held the file or its lock past the wait: the
// values wait, and a later try may succeed.
class LockHeld : public Error {
public:
    using Error::Error;
};

// Takes an exclusive flock on a descriptor, waiting at most `waitMs` for another holder.
// The wait blocks in the system, on a thread of its own, as any other waiter does: a
// copy of the program writing at every keystroke lets go of the lock for microseconds
// only, and a poll could miss every one of them. When the time is up the caller stops
// listening; a lock granted to the thread later is let go as soon as the caller has
// closed its descriptor. False only when the lock is held past the wait: where the file
// system has no locks, the write goes on without.
bool lockWithin(int fd, int waitMs)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return true;
    if (waitMs <= 0)
        return false;
    struct Wait {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    const auto wait = std::make_shared<Wait>();
    // A descriptor of its own for the same open file: the lock belongs to the open file,
    // and the caller may close its descriptor while the thread still waits.
    const int waiting = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (waiting < 0)
        return false;
    std::thread([wait, waiting] {
        while (::flock(waiting, LOCK_EX) != 0 && errno == EINTR) {
        }
        ::close(waiting);
        const std::lock_guard<std::mutex> guard(wait->mutex);
        wait->done = true;
        wait->ended.notify_one();
    }).detach();
    std::unique_lock<std::mutex> lock(wait->mutex);
    return wait->ended.wait_for(lock, std::chrono::milliseconds(waitMs),
                                [&wait] { return wait->done; });
}

// The end of the chain of links that starts at a name: the name a write replaces, so
// every link on the way stays a link. The end may not exist yet (a first run, or a link
// to a file still to be made). A loop throws, as an open of the name would. The name
// stays bytes: one that is not text in the local encoding is still the file's name.
struct ChainEnd {
    QByteArray path;
    bool linked = false;
    bool exists = false;
    mode_t mode = 0;

    // Whether the end exists, and what it is, as it is now.
    void look()
    {
        struct stat st {};
        exists = ::stat(path.constData(), &st) == 0;
        if (!exists && errno != ENOENT)
            throw systemError(errno, QFile::decodeName(path));
        mode = exists ? st.st_mode : 0;
    }
};

ChainEnd followLinks(const QString& fileName)
{
    const LinkChainEnd end = FollowLinkChain(QFile::encodeName(fileName));
    if (end.error != 0)
        throw systemError(end.error, end.error == ELOOP ? fileName : QFile::decodeName(end.path));
    ChainEnd chain{end.path, end.links > 0};
    chain.look();
    return chain;
}

// Holds an exclusive flock on a lock file beside the settings file while a write
// re-reads and replaces the file. The lock file stays: removing it would let a third
// writer lock a fresh file while the second still holds the old one. When no lock file
// can be made (a read-only folder), the write goes on unlocked and fails on its own; so
// it does when something else holds the lock's name (a link, a FIFO, a folder), which
// is neither followed nor waited on. A lock held past `waitMs` throws LockHeld.
class WriteLock {
public:
    WriteLock(const QByteArray& settingsFile, int waitMs)
    {
        // Named relative to the folder: a settings file whose path nears the system's
        // limit leaves no room for the lock's longer name after it.
        const qsizetype slash = settingsFile.lastIndexOf('/');
        const QByteArray folder = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : settingsFile.left(slash);
        const QByteArray name = settingsFile.mid(slash + 1) + ".lock";
        const int dir = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        m_fd = ::openat(dir, name.constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        if (dir >= 0)
            ::close(dir);
        struct stat st {};
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd < 0)
            return;
        bool locked = false;
        try {
            locked = lockWithin(m_fd, waitMs);
        } catch (...) {
            ::close(m_fd);  // no thread for the wait
            throw;
        }
        if (!locked) {
            ::close(m_fd);
            throw LockHeld(systemErrorText(EWOULDBLOCK) + QStringLiteral(": ") +
                           QFile::decodeName(settingsFile + ".lock"));
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int m_fd = -1;
};

// Replaces the file with bytes through the program's one safe writer: a new file beside
// it, renamed over it, so a reader sees the old file or the new one; or, where a new
// file could not keep the owner, group or the other names of a hard-linked file, the
// file itself overwritten under its lock, which readers wait for. The new bytes are
// handed to the system and not forced to the disk: a keystroke in the count field is a
// write, and a forced flush costs milliseconds where the rest costs a fraction of one;
// what the system holds reaches the disk on its own within seconds, and a crash before
// then costs the last keystrokes, never the file.
void replaceFile(const ChainEnd& file, const QByteArray& bytes, int lockWaitMs)
{
    SafeReplace writer;
    writer.setSync(false);
    // The settings are the user's own: a new file is readable by its owner alone.
    writer.setNewFileMode(0600);
    // Another program holding the file (a backup, a sync tool) is waited for no longer
    // than its lock file is: each keystroke in the count field is a write.
    writer.setLockWait(lockWaitMs);
    try {
        writer.open(file.path, QFile::decodeName(file.path));
        writer.writeWhole(bytes.constData(), std::size_t(bytes.size()));
        writer.commit();
    } catch (const Error& e) {
        if (writer.lockWaitRanOut())
            throw LockHeld(e.description());
        throw;
    }
}

// The whole file, read under a shared lock: a write in place (see replaceFile) holds
// the file's lock, and a read must not see half of it. A lock held for longer than a
// write takes is not waited for.
QByteArray readWhole(const QString& fileName)
{
    struct stat st {};
    const FileDescriptor fd = OpenRegularFile(QFile::encodeName(fileName), fileName, st);
    constexpr int kStepMs = 2;
    for (int waited = 0; waited < Settings::kLockWaitMs &&
                         ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
         waited += kStepMs)
        ::usleep(kStepMs * 1000);
    return ReadOpenFile(fd, st, fileName, kMaxFileBytes);
}

}  // namespace

Settings::Settings()
{
    // Where QSettings keeps the per-user INI file (XDG_CONFIG_HOME or ~/.config), found
    // without a QSettings object: making one reads the file there and then, through any
    // FIFO or device that sits in its place.
    m_fileName = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QLatin1Char('/') + QLatin1String(kSettingsApplication) + QLatin1Char('/') +
                 QLatin1String(kSettingsSection) + QStringLiteral(".ini");
}

Settings::Settings(QString fileName) : m_fileName(std::move(fileName)) {}

QString Settings::ReadSetting(const QString& key, const QString& defaultValue) const
{
    // A value still waiting for the lock is newer than the file's.
    for (const auto& [pendingKey, text] : m_pending)
        if (pendingKey.compare(key, Qt::CaseInsensitive) == 0)
            return text;
    QByteArray bytes;
    try {
        bytes = readWhole(m_fileName);
    } catch (const Error&) {
        return defaultValue;  // no file, or none that can be read
    }
    return IniText(bytes).value(key).value_or(defaultValue);
}

void Settings::WriteSetting(const QString& key, const QString& text)
{
    const auto same = [&key](const auto& entry) {
        return entry.first.compare(key, Qt::CaseInsensitive) == 0;
    };
    if (const auto it = std::find_if(m_pending.begin(), m_pending.end(), same);
        it != m_pending.end())
        *it = {key, text};
    else
        m_pending.append({key, text});
    // Once another program has kept the lock past a wait, the next writes do not wait
    // again: at a stall with every keystroke the typing would freeze.
    WritePending(!m_lockHeld);
}

void Settings::WritePending(bool wait)
{
    if (m_pending.isEmpty())
        return;
    try {
        // Write through links to the file they lead to, as editors do, so a linked
        // settings file stays linked.
        ChainEnd target = followLinks(m_fileName);
        const QString path = QFile::decodeName(target.path);
        // Refused before the lock is made, so nothing is left beside a FIFO or a device.
        // Told by the name the user knows, and where its links lead.
        const QString named =
            !target.linked ? m_fileName
                           : m_fileName + QStringLiteral(" (a link to ") + path + QLatin1Char(')');
        if (target.exists && S_ISDIR(target.mode))
            throw systemError(EISDIR, named);
        if (target.exists && !S_ISREG(target.mode))
            throw Error(QStringLiteral("Not a regular file: ") + named);

        const qsizetype slash = target.path.lastIndexOf('/');
        const QByteArray folder = slash <= 0 ? QByteArray("/") : target.path.left(slash);
        struct stat folderStat {};
        if (::stat(folder.constData(), &folderStat) != 0 &&
            !QDir().mkpath(QFile::decodeName(folder)))
            throw Error(QStringLiteral("Cannot create the folder: ") + QFile::decodeName(folder));

        const int waitMs = wait ? m_lockWaitMs : 0;
        const WriteLock lock(target.path, waitMs);
        // Looked at and read under the lock: another copy of the program may have made
        // or written the file while this one waited.
        target.look();
        if (target.exists && !S_ISREG(target.mode))
            throw Error(QStringLiteral("Not a regular file: ") + named);
        IniText ini(target.exists ? ReadRegularFile(target.path, path, kMaxFileBytes)
                                  : QByteArray());
        for (const auto& [key, text] : m_pending)
            ini.set(key, text);
        replaceFile(target, ini.bytes(), waitMs);
        m_pending.clear();
        m_lockHeld = false;
    } catch (const LockHeld& e) {
        m_lockHeld = true;
        reportFailure(e.description());
        if (m_pendingHandler)
            m_pendingHandler();
    } catch (const Error& e) {
        m_pending.clear();
        m_writeFailed = true;
        reportFailure(e.description());
    } catch (const std::exception& e) {
        m_pending.clear();
        m_writeFailed = true;
        reportFailure(QString::fromLocal8Bit(e.what()));
    }
}

void Settings::reportFailure(const QString& description)
{
    // Once a run: the count field writes on every keystroke, and a box per keystroke
    // would make the window unusable while the disk stays full or the file locked.
    if (m_reported)
        return;
    m_reported = true;
    if (m_reportFailure)
        m_reportFailure(description);
}

}  // namespace wl
