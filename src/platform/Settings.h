// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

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

    // Who hears of the first failed write of this run.
    void setFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }
    // Whether a write has failed in this run.
    bool writeFailed() const { return m_writeFailed; }

private:
    void reportFailure(const QString& description);

    QString m_fileName;
    FailureReporter m_reportFailure;
    bool m_writeFailed = false;
};

}  // namespace wl
