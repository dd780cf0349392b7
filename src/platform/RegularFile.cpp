// SPDX-License-Identifier: MIT
#include "RegularFile.h"

#include "Error.h"
#include "Interrupted.h"
#include "LocalText.h"

#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace wl {

namespace {

[[noreturn]] void fail(int err, const QString& path)
{
    throw Error(systemErrorText(err) + QStringLiteral(": ") + path);
}

}  // namespace

Error SocketRefused(const QString& shown)
{
    return Error(shown + QStringLiteral(" is a socket, not a file"));
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileDescriptor OpenRegularFile(const QByteArray& native, const QString& shown, struct stat& st)
{
    if (native.isEmpty())
        fail(ENOENT, shown);
    if (native.contains('\0'))
        fail(EINVAL, shown);
    // O_NONBLOCK: opening a FIFO must not wait for a writer. The descriptor, not the
    // name, is what gets tested, so nothing can be swapped in between.
    FileDescriptor fd(RetryInterrupted(
        [&] { return ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    if (fd.get() < 0) {
        // A socket cannot be opened at all; the name is looked at only to say so.
        const int err = errno;
        if (err == ENXIO && ::stat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            throw SocketRefused(shown);
        fail(err, shown);
    }
    if (::fstat(fd.get(), &st) != 0)
        fail(errno, shown);
    if (S_ISDIR(st.st_mode))
        fail(EISDIR, shown);
    if (!S_ISREG(st.st_mode))
        throw Error(QStringLiteral("Not a regular file: ") + shown);
    return fd;
}

qsizetype ReadAt(const FileDescriptor& fd, char* buffer, qsizetype capacity, off_t offset,
                 const QString& shown)
{
    qsizetype used = 0;
    while (used < capacity) {
        const ssize_t got = ::pread(fd.get(), buffer + used, static_cast<size_t>(capacity - used),
                                    offset + static_cast<off_t>(used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, shown);
        }
        if (got == 0)
            break;
        used += static_cast<qsizetype>(got);
    }
    return used;
}

QByteArray ReadRegularFile(const QString& path, qsizetype maxBytes)
{
    if (path.isEmpty())
        fail(ENOENT, path);
    return ReadRegularFile(FileNameBytes(path), ShownFileName(path), maxBytes);
}

QByteArray ReadRegularFile(const QByteArray& native, const QString& path, qsizetype maxBytes,
                           const ReadPause& pause)
{
    struct stat st {};
    const FileDescriptor fd = OpenRegularFile(native, path, st);
    return ReadOpenFile(fd, st, path, maxBytes, pause);
}

QByteArray ReadOpenFile(const FileDescriptor& fd, const struct stat& st, const QString& path,
                        qsizetype maxBytes, const ReadPause& pause)
{
    const bool limited = maxBytes >= 0;
    if (limited && st.st_size > maxBytes)
        fail(EFBIG, path);

    // Read straight into a block of the file's size; grow only if the file grows, and
    // only up to one byte past the limit, which is enough to know it was passed.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            qsizetype grown = bytes.size() * 2 + 4096;
            if (limited)
                grown = std::min(grown, maxBytes + 1);
            bytes.resize(grown);
        }
        // With a pause, in pieces: a file of gigabytes takes seconds to read.
        const qsizetype want =
            pause ? std::min(bytes.size() - used, kReadPauseBytes) : bytes.size() - used;
        const qsizetype got = ReadAt(fd, bytes.data() + used, want, static_cast<off_t>(used), path);
        used += got;
        if (limited && used > maxBytes)
            fail(EFBIG, path);
        if (got < want)
            break;
        if (pause)
            pause();
    }
    bytes.truncate(used);
    return bytes;
}

}  // namespace wl
