// SPDX-License-Identifier: MIT
#include "FileIdentity.h"

namespace wl {

namespace {

std::int64_t nanoseconds(const struct timespec& t)
{
    // Seconds scale to nanoseconds in 64 bits: tv_sec 2 with tv_nsec 5 gives 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

FileIdentity FileIdentity::of(const struct stat& st)
{
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedNs = nanoseconds(st.st_mtim);
    id.changedNs = nanoseconds(st.st_ctim);
    return id;
}

bool FileIdentity::ofPath(const char* path, FileIdentity& identity)
{
    struct stat st {};
    // When stat fails, identity keeps its previous value and false is returned, with errno set by
    // stat.
    if (::stat(path, &st) != 0)
        return false;
    identity = of(st);
    return true;
}

}  // namespace wl
