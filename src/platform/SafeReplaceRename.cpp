// SPDX-License-Identifier: MIT
// The replacement of SafeReplace: a temporary file beside the target, given the target's
// owner, mode and attributes, and renamed over it at commit.
#include "SafeReplace.h"

#include "platform/Interrupted.h"
#include "platform/OwnershipCopy.h"
#include "platform/SignalsHeld.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

namespace wl {

namespace {

void (*g_temporaryFileHook)(const char*) = nullptr;

void tellTemporaryFile(const QByteArray& path)
{
    if (g_temporaryFileHook != nullptr)
        g_temporaryFileHook(path.isEmpty() ? nullptr : path.constData());
}

mode_t currentUmask()
{
    // The only portable way to read it is to set it and put it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A name for the moment between linking the unnamed file into the folder and renaming
// it over the target; short, so that it fits beside a target name of any length.
QByteArray temporaryName()
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".wordloom-");
    quint64 r = QRandomGenerator::global()->generate64();
    for (int i = 0; i < 8; ++i, r /= 36)
        name += digits[r % 36];
    return name;
}

}  // namespace

void SafeReplace::setTemporaryFileHook(void (*hook)(const char* path))
{
    g_temporaryFileHook = hook;
}

QByteArray SafeReplace::reachableName(const QByteArray& name) const
{
    const QByteArray whole = m_folder + '/' + name;
    if (whole.size() < PATH_MAX)
        return whole;
    return "/proc/self/fd/" + QByteArray::number(m_dir) + '/' + name;
}

bool SafeReplace::makeTemporary(mode_t mode)
{
    m_fd = RetryInterrupted(
        [&] { return ::openat(m_dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); });
    if (m_fd >= 0) {
        m_ownsFd = true;
        return true;
    }
    if (errno == EACCES || errno == EPERM || errno == EROFS)
        return false;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        fail(errno);

    // No unnamed files on this file system: a named one, which a second signal removes.
    QByteArray name;
    for (int tries = 0; tries < 100 && m_fd < 0; ++tries) {
        name = temporaryName();
        m_fd = RetryInterrupted([&] {
            return ::openat(m_dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        });
        if (m_fd < 0 && errno != EEXIST) {
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                return false;
            fail(errno);
        }
    }
    if (m_fd < 0)
        fail(EEXIST);
    m_ownsFd = true;
    m_named = name;
    tellTemporaryFile(reachableName(m_named));
    // mkstemp makes the file private; a new file gets the mode the umask leaves.
    if (::fchmod(m_fd, mode & ~currentUmask()) != 0)
        fail(errno);
    return true;
}

bool SafeReplace::keepOwnership(const struct stat& target)
{
    return CopyOwnership(m_fd, target, reachableName(m_base));
}

void SafeReplace::commitReplace()
{
    // Synced before the swap, so after a power cut the target holds the old contents or
    // the new ones, never an empty file.
    if (m_sync && ::fsync(m_fd) != 0)
        fail(errno);
    // Without the sync, a file system that sends the bytes on only when the file is
    // closed (a network share) tells of a failure to keep them at a close: a copy of
    // the descriptor is closed before the swap, which the last close comes too late for.
    if (!m_sync) {
        const int copy = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0 && ::close(copy) != 0 && errno != EINTR)
            fail(errno);
    }
    SignalsHeld held;
    // The last chance for a stop: a stop during the sync must not replace the target.
    checkStop();
    if (!m_named.isEmpty()) {
        if (::renameat(m_dir, m_named.constData(), m_dir, m_base.constData()) != 0)
            fail(errno);
        m_named.clear();
        tellTemporaryFile(m_named);
    } else {
        // The unnamed file gets a name only now. A link cannot replace, so a new file
        // is linked at its own name, and an existing one under a short-lived name that
        // is at once renamed over it.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        auto link = [&](const QByteArray& to) {
            if (::linkat(AT_FDCWD, self.constData(), m_dir, to.constData(), AT_SYMLINK_FOLLOW) == 0)
                return true;
            // Without /proc, only a process allowed to look up any file may do this.
            return errno == ENOENT && ::linkat(m_fd, "", m_dir, to.constData(), AT_EMPTY_PATH) == 0;
        };
        if (!m_existed && link(m_base)) {
            // Done: the new file is in place.
        } else {
            if (!m_existed && errno != EEXIST)
                fail(errno);
            QByteArray named;
            int err = EEXIST;
            for (int tries = 0; tries < 100 && err == EEXIST; ++tries) {
                named = temporaryName();
                err = link(named) ? 0 : errno;
            }
            if (err != 0)
                fail(err);
            if (::renameat(m_dir, named.constData(), m_dir, m_base.constData()) != 0) {
                err = errno;
                ::unlinkat(m_dir, named.constData(), 0);
                fail(err);
            }
        }
    }
    // The new name on disk too (a folder opened only for searching cannot be synced).
    if (m_sync)
        ::fsync(m_dir);
}

void SafeReplace::dropTemporary()
{
    if (m_ownsFd && m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_ownsFd = true;
    if (!m_named.isEmpty()) {
        ::unlinkat(m_dir, m_named.constData(), 0);
        m_named.clear();
        tellTemporaryFile(m_named);
    }
}

}  // namespace wl
