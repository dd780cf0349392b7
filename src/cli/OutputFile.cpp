#include "OutputFile.h"

#include "cli/StopSignals.h"
#include "platform/Error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace wl::cli {

namespace {

mode_t currentUmask()
{
    // The only portable way to read it is to set it and put it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The file a path leads to, following symbolic links, so that writing through a link
// replaces the file it points at rather than the link, also when that file does not
// exist yet (as a shell's redirection would create it).
QByteArray resolvedTarget(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t size = ::readlink(path.constData(), target, sizeof target);
        if (size <= 0 || static_cast<std::size_t>(size) >= sizeof target)
            return path;
        QByteArray next(target, size);
        if (!next.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            next.prepend(slash < 0 ? QByteArray() : path.left(slash + 1));
        }
        path = next;
    }
    return path;  // a loop of links: the write below reports it
}

}  // namespace

OutputFile::OutputFile(const QString& path) : m_buffer(new char[kBufferSize])
{
    if (path.isEmpty() || path == QLatin1String("-")) {
        m_fd = STDOUT_FILENO;
        m_name = QStringLiteral("standard output");
        return;
    }
    m_name = path;
    const QByteArray native = QFile::encodeName(path);
    if (native.contains('\0'))
        fail(EINVAL);
    m_target = resolvedTarget(native);

    struct stat st {};
    const bool exists = ::stat(m_target.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        fail(EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        m_fd = ::open(m_target.constData(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0)
            fail(errno);
        m_ownsFd = true;
        return;
    }
    // Replacing by rename would get round a read-only file; refuse as a plain write would.
    if (exists && ::access(m_target.constData(), W_OK) != 0)
        fail(errno);

    const qsizetype slash = m_target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : m_target.left(slash + 1);
    const QByteArray base = slash < 0 ? m_target : m_target.mid(slash + 1);
    QByteArray pattern = folder + '.' + base + ".wordloom-XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        fail(errno);
    m_ownsFd = true;
    m_temporary = pattern;
    RegisterTemporaryFile(m_temporary.constData());
    // mkstemp makes the file private; give it the mode the target has or a new file gets.
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(m_fd, mode) != 0) {
        const int err = errno;
        discard();
        fail(err);
    }
}

OutputFile::~OutputFile()
{
    discard();
    if (m_ownsFd && m_fd >= 0)
        ::close(m_fd);
}

QString OutputFile::temporaryPath() const
{
    return QFile::decodeName(m_temporary);
}

void OutputFile::fail(int err) const
{
    throw Error(systemErrorText(err) + QStringLiteral(": ") + m_name);
}

void OutputFile::writeAll(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(m_fd, data, size);
        if (done < 0) {
            if (errno == EINTR) {
                if (StopRequested())
                    throw Error(QStringLiteral("Interrupted"));
                continue;
            }
            fail(errno);
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

void OutputFile::flush()
{
    writeAll(m_buffer.get(), m_used);
    m_used = 0;
}

void OutputFile::writeLarge(const char* data, std::size_t size)
{
    flush();
    if (size >= kBufferSize) {
        writeAll(data, size);
        return;
    }
    std::memcpy(m_buffer.get(), data, size);
    m_used = size;
}

void OutputFile::commit()
{
    flush();
    if (m_temporary.isEmpty())
        return;
    // Synced before the rename, so after a power cut the target holds the old
    // contents or the new ones, never an empty file.
    if (::fsync(m_fd) != 0) {
        const int err = errno;
        discard();
        fail(err);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temporary.constData(), m_target.constData()) != 0) {
        const int err = errno;
        discard();
        fail(err);
    }
    m_temporary.clear();
    RegisterTemporaryFile(nullptr);
}

void OutputFile::discard()
{
    if (m_temporary.isEmpty())
        return;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    ::unlink(m_temporary.constData());
    m_temporary.clear();
    RegisterTemporaryFile(nullptr);
}

}  // namespace wl::cli
