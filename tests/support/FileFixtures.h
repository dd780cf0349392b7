// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <sys/resource.h>
#include <sys/types.h>

#include <vector>

namespace wl::test {

// A folder where writing runs out of room: a small tmpfs when this machine lets the
// test mount one (a disk that is really full), otherwise a file-size limit on this
// process while it is armed, so that writes past it fail as they do on a full disk.
class FullDisk {
public:
    explicit FullDisk(const QString& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool mounted() const { return m_mounted; }
    void arm();
    void disarm();

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_armed = false;
    rlimit m_saved{};
};

// Runs as an ordinary user while it lives when the tests run as root, so that folders
// and files refuse what they refuse the users of the program. By default user and group
// nobody; a test may name another user, group and supplementary groups.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(uid_t uid = 65534, gid_t gid = 65534, std::vector<gid_t> groups = {});
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool m_wasRoot;
};

// Makes a folder under `under` whose path is exactly `length` bytes long, one level at a
// time relative to the level above (no call is given the whole path), and returns it.
// Near the system's path limit (4096) it leaves room for a short file name only.
QString MakeDeepFolder(const QString& under, int length);

}  // namespace wl::test
