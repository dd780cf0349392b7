#include "RFTSFSO.h"

#include "platform/Error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <new>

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

LineArray ReadFileLines(const QString& path)
{
    try {
        return LineArray::fromBytes(ReadFileBytes(path));
    } catch (const std::bad_alloc&) {
        // Said with the file's name: a file too large to hold is what the user can act on.
        fail(ENOMEM, path);
    }
}

QByteArray ReadFileBytes(const QString& path)
{
    if (path.isEmpty())
        fail(ENOENT, path);
    return ReadFileBytes(QFile::encodeName(path), path);
}

QByteArray ReadFileBytes(const QByteArray& native, const QString& shown)
{
    if (native.isEmpty())
        fail(ENOENT, shown);
    if (native.contains('\0'))
        fail(EINVAL, shown);
    // Non-blocking open, so a FIFO cannot hold the window; fstat then refuses anything
    // that is not a regular file before a single byte is read.
    Fd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        fail(errno, shown);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        fail(errno, shown);
    if (S_ISDIR(st.st_mode))
        fail(EISDIR, shown);
    if (!S_ISREG(st.st_mode))
        throw Error(QStringLiteral("Not a regular file: ") + shown);

    // Read straight into a block of the file's size; grow only if the file grows.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        const ssize_t got =
            ::read(fd.get(), bytes.data() + used, static_cast<size_t>(bytes.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, shown);
        }
        if (got == 0)
            break;
        used += static_cast<qsizetype>(got);
    }
    bytes.truncate(used);
    return bytes;
}

}  // namespace wl
