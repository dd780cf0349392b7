// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>
#include <cstdint>

namespace wl {

// What tells one state of a file from another without reading it: the file (device and
// inode), its size, and when its contents and its metadata last changed, to the
// nanosecond. An edit, a replacement or a rename changes at least one of them; a write
// through a shared mapping of the file changes none (the system leaves the times), and
// neither does a program that sets the times back: the contents are not compared, as
// reading a large file again would cost what keeping it saves.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    static FileIdentity of(const struct stat& st);
    // The file that path names now (after following links); none when it cannot be stat'ed.
    static bool ofPath(const char* path, FileIdentity& identity);

    // The later of the two times, in nanoseconds since the epoch.
    std::int64_t lastChangeNs() const { return modifiedNs > changedNs ? modifiedNs : changedNs; }

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

}  // namespace wl
