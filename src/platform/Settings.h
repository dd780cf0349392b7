// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace wl {

inline constexpr const char* kSettingsApplication = "Calderwick";
inline constexpr const char* kSettingsSection =
    "Wordloom Phrase Weaver Working From Word Lists Kit";

// The user's preferences, kept from one run to the next: a flat map from key to text,
// stored as the INI file that QSettings keeps for the application and section names.
//
// - Keys match without regard to letter case, also keys written by hand in the file.
// - An entry written empty exists and reads back empty; blanks around a value survive.
// - Every write is in the file when it returns: the program may end at any moment.
// - Two copies of the program share the file: a write re-reads the file under a lock and
//   replaces it as a whole, so the last writer of a key wins and neither copy loses the
//   other's keys.
// - The file is replaced as every file the program writes is (SafeReplace): its owner,
//   group, mode and other names (hard links) are kept, by writing it in place where a
//   new file could not keep them; a read waits for such a write to end.
// - Only a regular file is read, and never with a read that could wait: a FIFO, a
//   device, a folder, a link loop or a file of many megabytes counts as a file that
//   cannot be read. A chain of links is followed to its end, and a write replaces the
//   file at the end, so every link stays a link.
// - A file that cannot be read or holds garbage gives the defaults. A write that fails
//   never throws: the first failure of a run goes to the failure reporter, later ones
//   are silent, and the program goes on with what its window holds.
// - Another program holding the file or the lock beside it is waited for a short while
//   only (a write comes with every keystroke). When that wait runs out, which is told
//   as a failed write is, the values wait in memory, where reads find them; later
//   writes add theirs and try once more without waiting, and WritePending writes them
//   all once the lock is free.
class Settings {
public:
    using FailureReporter = std::function<void(const QString& description)>;

    // The per-user store under the application and section names (honours XDG_CONFIG_HOME).
    Settings();
    // A store kept in the given file (tests give each case its own).
    explicit Settings(QString fileName);

    QString ReadSetting(const QString& key, const QString& defaultValue) const;
    void WriteSetting(const QString& key, const QString& text);

    const QString& fileName() const { return m_fileName; }

    // Writes the values that wait for another program to let go of the file or its
    // lock, waiting for that as long as a write does, or not at all.
    void WritePending(bool wait);
    // Whether values wait to be written.
    bool hasPending() const { return !m_pending.isEmpty(); }
    // Called whenever a write leaves values waiting, so that the caller tries again later.
    void setPendingHandler(std::function<void()> handler) { m_pendingHandler = std::move(handler); }
    // How long a read or a write waits for a lock that another program holds (an in-place
    // write of another copy, a backup or sync tool): far longer than a write of a few
    // kilobytes takes, and short enough not to be felt as a keystroke's delay.
    static constexpr int kLockWaitMs = 200;
    // How long a write waits for it (kLockWaitMs unless set).
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

    // Who hears of the first failed write of this run.
    void setFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }
    // Whether a write has failed in this run and its values are lost.
    bool writeFailed() const { return m_writeFailed; }

private:
    void reportFailure(const QString& description);

    QString m_fileName;
    FailureReporter m_reportFailure;
    std::function<void()> m_pendingHandler;
    // Values still to be written, one a key (the latest spelling of the key).
    QList<std::pair<QString, QString>> m_pending;
    int m_lockWaitMs = kLockWaitMs;
    // The last write found the lock held past its wait: the next ones do not wait.
    bool m_lockHeld = false;
    bool m_reported = false;
    bool m_writeFailed = false;
};

}  // namespace wl
