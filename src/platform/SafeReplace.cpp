// SPDX-License-Identifier: MIT
#include "SafeReplace.h"

#include "platform/Error.h"
#include "platform/LinkChain.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

namespace wl {

namespace {

void (*g_temporaryFileHook)(const char*) = nullptr;

const char kUnchanged[] = "the existing file was left as it was";
const char kDamaged[] = "the existing file may be partly overwritten";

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

// The descriptor a name stands for when it names one of this process's open
// descriptors (/dev/stdout, /dev/fd/1, /proc/self/fd/1): writing there means writing
// to that descriptor, keeping its position and append mode, not opening its file anew.
int descriptorNamed(const QByteArray& path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    QByteArray number;
    for (const QByteArray& prefix :
         {QByteArray("/dev/fd/"), QByteArray("/proc/self/fd/"), QByteArray("/proc/thread-self/fd/"),
          "/proc/" + QByteArray::number(::getpid()) + "/fd/"}) {
        if (path.startsWith(prefix))
            number = path.mid(prefix.size());
    }
    if (number.isEmpty() || number.size() > 9)
        return -1;
    for (const char c : number)
        if (c < '0' || c > '9')
            return -1;
    return number.toInt();
}

bool namesDescriptor(const QByteArray& path)
{
    return descriptorNamed(path) >= 0;
}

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

bool onProcFileSystem(int folder)
{
    struct statfs fs {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The names of a file's extended attributes; false when they cannot be listed.
bool attributeNames(const QByteArray& path, int fd, QList<QByteArray>& names)
{
    names.clear();
    for (int tries = 0; tries < 3; ++tries) {
        ssize_t size =
            fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;  // a file system without them: nothing to keep
        QByteArray list(size, Qt::Uninitialized);
        size = fd >= 0 ? ::flistxattr(fd, list.data(), std::size_t(list.size()))
                       : ::listxattr(path.constData(), list.data(), std::size_t(list.size()));
        if (size < 0 && errno == ERANGE)
            continue;  // one was added meanwhile
        if (size < 0)
            return false;
        list.truncate(size);
        for (const QByteArray& name : list.split('\0'))
            if (!name.isEmpty())
                names.append(name);
        return true;
    }
    return false;
}

// Gives the new file exactly the extended attributes of the target (an access control
// list, a label): one the new file inherited from its folder (a default access control
// list) and the target lacks would widen its access. False when that cannot be done.
bool copyExtendedAttributes(const QByteArray& from, int to)
{
    QList<QByteArray> wanted;
    QList<QByteArray> present;
    if (!attributeNames(from, -1, wanted) || !attributeNames(QByteArray(), to, present))
        return false;
    for (const QByteArray& name : present)
        if (!wanted.contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    for (const QByteArray& name : wanted) {
        const ssize_t length = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            return false;
        QByteArray value(length, Qt::Uninitialized);
        const ssize_t got =
            ::getxattr(from.constData(), name.constData(), value.data(), std::size_t(length));
        if (got < 0)
            return false;
        value.truncate(got);
        // A label the new file already carries needs no permission to keep.
        QByteArray current(got + 1, Qt::Uninitialized);
        const ssize_t has =
            ::fgetxattr(to, name.constData(), current.data(), std::size_t(current.size()));
        if (has == got && current.left(has) == value)
            continue;
        if (::fsetxattr(to, name.constData(), value.constData(), std::size_t(got), 0) != 0)
            return false;
    }
    return true;
}

// A file without a name that holds the bytes of an in-place write until commit, so
// that output of any size waits on disk rather than in memory: in the folder for
// temporary files, so that the target's disk keeps its room for the new contents, else
// beside the target.
int openSpool(int folder)
{
    const char* tmp = std::getenv("TMPDIR");
    const QByteArray temporary = tmp != nullptr && *tmp != '\0' ? QByteArray(tmp) : "/tmp";
    int fd = ::open(temporary.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // No unnamed files there: a named one, gone from its folder at once.
    QByteArray pattern = temporary + "/.wordloom-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.constData());
    return fd;
}

// Holds back every signal while the target is being swapped, so that a stop either
// comes before the swap (and the target stays) or after it (and the file is complete).
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &m_saved);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_saved, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_saved{};
};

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

SafeReplace::SafeReplace() = default;

SafeReplace::~SafeReplace()
{
    abandon();
}

void SafeReplace::setTemporaryFileHook(void (*hook)(const char* path))
{
    g_temporaryFileHook = hook;
}

void SafeReplace::fail(int err, const char* note)
{
    QString message = systemErrorText(err) + QStringLiteral(": ") + m_shown;
    if (note != nullptr)
        message += QStringLiteral("; ") + QLatin1String(note);
    throw Error(message);
}

// The block is taken when a file is opened, not when the writer is made: a lack of
// memory then comes as a failure of the opening, which is reported like any other.
void SafeReplace::takeBlock()
{
    if (m_block.data() == nullptr)
        m_block = PageBlock(kBlockSize);
}

void SafeReplace::open(const QString& path)
{
    open(QFile::encodeName(path), path);
}

void SafeReplace::openDescriptor(int fd, const QString& shown)
{
    abandon();
    takeBlock();
    m_shown = shown;
    m_fd = fd;
    m_ownsFd = false;
    m_mode = Mode::Direct;
}

void SafeReplace::open(const QByteArray& path, const QString& shown)
{
    abandon();
    takeBlock();
    m_shown = shown;
    if (path.isEmpty() || path.contains('\0'))
        fail(ENOENT);
    // A name the system would not take as a whole is refused as the system refuses it,
    // though the folder, opened on its own, would take the file: no other program could
    // open the file by that name.
    if (path.size() >= PATH_MAX)
        fail(ENAMETOOLONG);
    const LinkChainEnd resolved = FollowLinkChain(path, namesDescriptor);
    if (resolved.error != 0)
        fail(resolved.error);
    if (resolved.stopped) {
        const int descriptor = descriptorNamed(resolved.path);
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
            fail(EBADF);
        m_fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
        if (m_fd < 0)
            fail(errno);
        m_ownsFd = true;
        m_mode = Mode::Direct;
        return;
    }
    const QByteArray& target = resolved.path;
    const qsizetype slash = target.lastIndexOf('/');
    m_folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    m_base = target.mid(slash + 1);
    if (m_base.isEmpty())
        m_base = ".";  // a name ending in '/' names the folder itself
    openFolder();

    struct stat st {};
    m_existed = ::fstatat(m_dir, m_base.constData(), &st, 0) == 0;
    if (!m_existed && errno != ENOENT)
        fail(errno);
    if (m_existed && S_ISDIR(st.st_mode))
        fail(EISDIR);
    // A socket is not opened as a file at all: the system would only say "No such
    // device or address".
    if (m_existed && S_ISSOCK(st.st_mode))
        throw SocketRefused(m_shown);
    // A FIFO, a device, a socket, or a file of /proc (a setting of the kernel, or
    // another process's descriptor) is a target to write to, not a file to replace:
    // renaming over /dev/null would replace the device. A regular file reached through
    // /proc (the working folder, the root) has been resolved to its real folder above.
    if (m_existed && (!S_ISREG(st.st_mode) || onProcFileSystem(m_dir))) {
        openDirect(st);
        return;
    }
    // A read-only file stays as it is, for every user: replacing it through a new file
    // would get round the mark the user put on it.
    if (m_existed && (st.st_mode & S_IWUSR) == 0)
        fail(EACCES);
    // Every name of a hard-linked file must see the new contents: a replacement would
    // split them.
    if (m_existed && st.st_nlink > 1) {
        openInPlace();
        return;
    }
    if (!makeTemporary(m_existed ? 0600 : m_newFileMode)) {
        // The folder takes no new file: a writable file there can still be written in
        // place, as a shell's redirection would.
        const int err = errno;
        if (!m_existed)
            fail(err);
        openInPlace();
        return;
    }
    if (m_existed && !keepOwnership(st)) {
        dropTemporary();
        openInPlace();
        return;
    }
    m_mode = Mode::Replace;
}

void SafeReplace::openFolder()
{
    // Every name below is taken relative to the folder, never as folder + name: a
    // folder path near the system's limit leaves no room for a temporary name after it,
    // though the target's own name fits. A folder that can be searched but not read is
    // still a place to write to; its new names are then left to the file system's own
    // schedule to reach the disk.
    m_dir = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0 && errno == EACCES)
        m_dir = ::open(m_folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0)
        fail(errno);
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
    m_fd = ::openat(m_dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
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
        m_fd = ::openat(m_dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
    struct stat own {};
    if (::fstat(m_fd, &own) != 0)
        return false;
    // Only root, or a member of the target's group keeping its own file, can hand the
    // new file the target's owner and group; anyone else writes in place.
    if ((own.st_uid != target.st_uid || own.st_gid != target.st_gid) &&
        ::fchown(m_fd, target.st_uid, target.st_gid) != 0)
        return false;
    // An access control list lives in an extended attribute: a new file without it
    // would take away a named user's access and, its mask becoming the group's bits,
    // give the group access it never had.
    if (!copyExtendedAttributes(reachableName(m_base), m_fd))
        return false;
    // After fchown, which clears the set-id bits.
    if (::fchmod(m_fd, target.st_mode & 07777) != 0 || ::fstat(m_fd, &own) != 0)
        return false;
    return (own.st_mode & 07777) == (target.st_mode & 07777) && own.st_uid == target.st_uid &&
           own.st_gid == target.st_gid;
}

void SafeReplace::openInPlace()
{
    // Opened now, so that a file that cannot be written is reported before anything is
    // gathered; nothing is changed until commit().
    m_fd = ::openat(m_dir, m_base.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        fail(errno);
    m_ownsFd = true;
    m_spool = openSpool(m_dir);
    if (m_spool < 0)
        fail(errno, kUnchanged);
    m_mode = Mode::InPlace;
}

void SafeReplace::openDirect(const struct stat& target)
{
    // Opened without waiting: a FIFO that nobody reads would hold the program for
    // ever, so it is refused rather than waited on.
    m_fd = ::openat(m_dir, m_base.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENXIO && S_ISFIFO(target.st_mode))
            throw Error(QStringLiteral("No program is reading the FIFO: ") + m_shown);
        fail(errno);
    }
    m_ownsFd = true;
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    m_mode = Mode::Direct;
}

void SafeReplace::checkStop()
{
    if (m_stopRequested != nullptr && m_stopRequested()) {
        abandon();
        throw Error(QStringLiteral("Interrupted"));
    }
}

void SafeReplace::writeAll(const char* bytes, std::size_t size)
{
    const int to = m_mode == Mode::InPlace ? m_spool : m_fd;
    while (size > 0) {
        const ssize_t done = ::write(to, bytes, size);
        if (done < 0) {
            // A signal ends a write that waits on a full pipe: a stop is seen at once.
            if (errno == EINTR) {
                checkStop();
                continue;
            }
            fail(errno, m_mode == Mode::InPlace ? kUnchanged : nullptr);
        }
        bytes += done;
        size -= std::size_t(done);
    }
}

void SafeReplace::writeLong(const char* bytes, std::size_t size)
{
    flush();
    if (size >= kBlockSize) {
        writeAll(bytes, size);
        return;
    }
    std::memcpy(m_block.data(), bytes, size);
    m_used = size;
}

void SafeReplace::makeRoom(std::size_t size)
{
    flush();
    if (size > m_block.size())
        m_block = PageBlock(size);
}

void SafeReplace::flush()
{
    const std::size_t used = m_used;
    m_used = 0;
    writeAll(m_block.data(), used);
}

void SafeReplace::commit()
{
    try {
        flush();
        checkStop();
        switch (m_mode) {
            case Mode::Replace:
                commitReplace();
                break;
            case Mode::InPlace:
                commitInPlace();
                break;
            case Mode::Direct:
            case Mode::None:
                break;
        }
    } catch (...) {
        // A failed commit lets go of the target at once: of its lock, which another
        // writer may be waiting for, and of the temporary file.
        abandon();
        throw;
    }
    const int closed = m_ownsFd && m_fd >= 0 ? ::close(m_fd) : 0;
    const int err = errno;
    m_fd = -1;
    closeFolder();
    m_mode = Mode::None;
    if (closed != 0)
        fail(err);
}

void SafeReplace::commitReplace()
{
    // Synced before the swap, so after a power cut the target holds the old contents or
    // the new ones, never an empty file.
    if (m_sync && ::fsync(m_fd) != 0)
        fail(errno);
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
        if (waited >= m_lockWaitMs)
            fail(EWOULDBLOCK, kUnchanged);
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
        ::fallocate(m_fd, FALLOC_FL_UNSHARE_RANGE, 0, shared);
    // Room for every byte first: a disk too full for the new contents leaves the old
    // ones whole. File systems without reservations are written as they are.
    if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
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
    if (::ftruncate(m_fd, size) != 0 || (m_sync && ::fsync(m_fd) != 0))
        fail(errno, kDamaged);
    ::close(m_spool);
    m_spool = -1;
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

void SafeReplace::abandon()
{
    dropTemporary();
    if (m_spool >= 0)
        ::close(m_spool);
    m_spool = -1;
    closeFolder();
    m_used = 0;
    m_mode = Mode::None;
}

void SafeReplace::closeFolder()
{
    if (m_dir >= 0)
        ::close(m_dir);
    m_dir = -1;
}

}  // namespace wl
