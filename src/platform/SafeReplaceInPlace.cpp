// SPDX-License-Identifier: MIT
// The in-place write of SafeReplace: the new bytes wait in a spool file, and the target
// is overwritten only at commit, once it is locked and room for them is sure.
#include "SafeReplace.h"

#include "platform/Error.h"
#include "platform/Interrupted.h"
#include "platform/SignalsHeld.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace wl {

namespace {

// On these file systems every overwritten block is written anew elsewhere, so room
// reserved for a file is not room for overwriting it: the free space must hold it.
bool copiesOnWrite(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == 0x9123683EUL /* btrfs */ || type == 0x2FC12FC1UL /* zfs */ ||
           type == 0xCA451A4EUL /* bcachefs */;
}

// A file without a name that holds the bytes of an in-place write until commit, so
// that output of any size waits on disk rather than in memory: in the folder for
// temporary files, so that the target's disk keeps its room for the new contents, else
// beside the target.
int openSpool(int folder)
{
    const char* tmp = std::getenv("TMPDIR");
    const QByteArray temporary = tmp != nullptr && *tmp != '\0' ? QByteArray(tmp) : "/tmp";
    int fd = RetryInterrupted(
        [&] { return ::open(temporary.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
    if (fd < 0)
        fd = RetryInterrupted(
            [&] { return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
    if (fd >= 0)
        return fd;
    // No unnamed files there: a named one, gone from its folder at once.
    QByteArray pattern = temporary + "/.wordloom-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.constData());
    return fd;
}

}  // namespace

void SafeReplace::openInPlace()
{
    // Opened now, so that a file that cannot be written is reported before anything is
    // gathered; nothing is changed until commit().
    // The open waits while another program holds a lease on the file; Ctrl+C ends the wait.
    m_fd = RetryInterrupted(
        [&] { return ::openat(m_dir, m_base.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC); },
        [this] { checkStop(); });
    if (m_fd < 0)
        fail(errno);
    m_ownsFd = true;
    m_spool = openSpool(m_dir);
    if (m_spool < 0)
        fail(errno, kUnchanged);
    m_mode = Mode::InPlace;
}

void SafeReplace::lockInPlace()
{
    // Another program writing the same file in place at the same time would mix the
    // two contents, or leave a tail of zero bytes where the longer write was cut
    // short: the writers take turns. A stop while waiting leaves the file alone; a
    // writer that holds the file longer than the wait (a minute unless set) is given up on.
    constexpr int kStepMs = 10;
    for (int waited = 0;; waited += kStepMs) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;  // a file system without locks: written as before
        checkStop();
        if (waited >= m_lockWaitMs) {
            m_lockWaitRanOut = true;
            fail(EWOULDBLOCK, kUnchanged);
        }
        ::usleep(kStepMs * 1000);
    }
}

void SafeReplace::reserveInPlace(off_t size)
{
    if (size == 0)
        return;
    struct stat now {};
    const off_t old = ::fstat(m_fd, &now) == 0 ? now.st_size : 0;
    // Blocks the file shares with a copy (a reflink) need a block of their own before
    // they can be overwritten; where the file system can, they get it now.
    const off_t shared = std::min(old, size);
    if (shared > 0)
        RetryInterrupted([&] { return ::fallocate(m_fd, FALLOC_FL_UNSHARE_RANGE, 0, shared); });
    // Room for every byte first: a disk too full for the new contents leaves the old
    // ones whole. File systems without reservations are written as they are.
    if (RetryInterrupted([&] { return ::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, size); }) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        fail(errno, kUnchanged);
    if (copiesOnWrite(m_fd)) {
        // Overwriting takes new blocks there whatever was reserved; the file system
        // keeps some room of its own for what it writes alongside.
        struct statvfs vfs {};
        if (::fstatvfs(m_fd, &vfs) != 0)
            fail(errno, kUnchanged);
        const auto needed = static_cast<unsigned long long>(size) +
                            static_cast<unsigned long long>(size) / 100 + (1ULL << 20);
        const auto free = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
        if (free < needed)
            fail(ENOSPC, kUnchanged);
    }
}

void SafeReplace::commitInPlace()
{
    struct stat spool {};
    if (::fstat(m_spool, &spool) != 0)
        fail(errno, kUnchanged);
    const off_t size = spool.st_size;
    lockInPlace();
    reserveInPlace(size);
    SignalsHeld held;
    // The last chance for a stop: one that came while room was reserved must leave the
    // target untouched.
    checkStop();
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(m_spool, m_block.data(), kBlockSize, at);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            fail(got == 0 ? EIO : errno, kDamaged);
        }
        for (ssize_t put = 0; put < got;) {
            const ssize_t done =
                ::pwrite(m_fd, m_block.data() + put, std::size_t(got - put), at + put);
            if (done == 0)
                fail(ENOSPC, kDamaged);
            if (done < 0 && errno != EINTR)
                fail(errno, kDamaged);
            put += done < 0 ? 0 : done;
        }
        at += got;
    }
    if (RetryInterrupted([&] { return ::ftruncate(m_fd, size); }) != 0 ||
        (m_sync && ::fsync(m_fd) != 0))
        fail(errno, kDamaged);
    ::close(m_spool);
    m_spool = -1;
}

}  // namespace wl
