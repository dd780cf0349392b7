#include "RegularFile.h"

#include "Error.h"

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

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

QByteArray ReadRegularFile(const QString& path, qsizetype maxBytes)
{
    if (path.isEmpty())
        fail(ENOENT, path);
    return ReadRegularFile(QFile::encodeName(path), path, maxBytes);
}

QByteArray ReadRegularFile(const QByteArray& native, const QString& path, qsizetype maxBytes)
{
    if (native.isEmpty())
        fail(ENOENT, path);
    if (native.contains('\0'))
        fail(EINVAL, path);
    // O_NONBLOCK: opening a FIFO must not wait for a writer. The descriptor, not the
    // name, is what gets tested, so nothing can be swapped in between.
    Fd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        fail(errno, path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        fail(errno, path);
    if (S_ISDIR(st.st_mode))
        fail(EISDIR, path);
    if (!S_ISREG(st.st_mode))
        throw Error(QStringLiteral("Not a regular file: ") + path);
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
        const ssize_t got =
            ::read(fd.get(), bytes.data() + used, static_cast<size_t>(bytes.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, path);
        }
        if (got == 0)
            break;
        used += static_cast<qsizetype>(got);
        if (limited && used > maxBytes)
            fail(EFBIG, path);
    }
    bytes.truncate(used);
    return bytes;
}

}  // namespace wl
