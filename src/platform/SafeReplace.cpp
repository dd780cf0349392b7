// SPDX-License-Identifier: MIT
#include "SafeReplace.h"

#include "platform/Error.h"
#include "platform/Interrupted.h"
#include "platform/LinkChain.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

namespace wl {

namespace {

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

bool onProcFileSystem(int folder)
{
    struct statfs fs {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

}  // namespace

SafeReplace::SafeReplace() = default;

SafeReplace::~SafeReplace()
{
    abandon();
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
    m_dir = RetryInterrupted(
        [&] { return ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (m_dir < 0 && errno == EACCES)
        m_dir = RetryInterrupted(
            [&] { return ::open(m_folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
    if (m_dir < 0)
        fail(errno);
}

void SafeReplace::openDirect(const struct stat& target)
{
    // Opened without waiting: a FIFO that nobody reads would hold the program for
    // ever, so it is refused rather than waited on.
    m_fd = RetryInterrupted([&] {
        return ::openat(m_dir, m_base.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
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
    const Mode mode = m_mode;
    const int closed = m_ownsFd && m_fd >= 0 ? ::close(m_fd) : 0;
    const int err = errno;
    m_fd = -1;
    closeFolder();
    m_mode = Mode::None;
    // A close cut short by a signal has closed the file all the same. After a
    // replacement the new file stands in the old one's place whatever close says: its
    // bytes were synced, or their errors sought, before the swap, and a failure told now
    // would say the old file is still there. After an overwrite in place, or on a
    // device, the last bytes may not have arrived.
    if (closed != 0 && err != EINTR && mode != Mode::Replace)
        fail(err, mode == Mode::InPlace ? kDamaged : nullptr);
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
