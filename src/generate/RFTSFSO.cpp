#include "RFTSFSO.h"

#include "platform/Error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>
#include <new>

namespace wl {

namespace {

// The piece a file is read in: small enough to stay in the processor's cache between
// its reading and its splitting.
constexpr qsizetype kPiece = 256 * 1024;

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

// Opens a word file for reading and fills st; refuses anything but a regular file.
void openWordFile(const QString& path, std::unique_ptr<Fd>& fd, struct stat& st)
{
    if (path.isEmpty())
        fail(ENOENT, path);
    const QByteArray native = QFile::encodeName(path);
    if (native.contains('\0'))
        fail(EINVAL, path);
    // Non-blocking open, so a FIFO cannot hold the window; fstat then refuses anything
    // that is not a regular file before a single byte is read.
    fd = std::make_unique<Fd>(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd->get() < 0)
        fail(errno, path);
    if (::fstat(fd->get(), &st) != 0)
        fail(errno, path);
    if (S_ISDIR(st.st_mode))
        fail(EISDIR, path);
    if (!S_ISREG(st.st_mode))
        throw Error(QStringLiteral("Not a regular file: ") + path);
}

// Reads from `offset` until `buffer` is full or the file ends; the bytes read.
qsizetype readAt(const Fd& fd, char* buffer, qsizetype capacity, off_t offset, const QString& path)
{
    qsizetype used = 0;
    while (used < capacity) {
        const ssize_t got = ::pread(fd.get(), buffer + used, static_cast<size_t>(capacity - used),
                                    offset + static_cast<off_t>(used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, path);
        }
        if (got == 0)
            break;
        used += static_cast<qsizetype>(got);
    }
    return used;
}

}  // namespace

LineArray ReadFileLines(const QString& path, FileIdentity* identity)
{
    try {
        std::unique_ptr<Fd> fd;
        struct stat st {};
        openWordFile(path, fd, st);
        if (identity)
            *identity = FileIdentity::of(st);

        // Read as `wc -l` reads: in pieces, counting the lines first, so that the lines
        // and their offsets go straight into blocks of their exact size. The file is
        // read, not mapped: a file cut short by someone else while it is in use must
        // not take the program down with it.
        const std::unique_ptr<char[]> piece(new char[kPiece]);
        LineCounter counter;
        qsizetype got = readAt(*fd, piece.get(), kPiece, 0, path);
        counter.add(piece.get(), got);
        if (got < kPiece) {
            // The whole file is in the piece: split it from there.
            LineArray::Builder builder(counter.lines(), counter.textBytes());
            builder.add(piece.get(), got);
            return builder.finish();
        }
        for (off_t at = got; got == kPiece; at += got) {
            got = readAt(*fd, piece.get(), kPiece, at, path);
            counter.add(piece.get(), got);
        }
        // The file may have changed since it was counted; the builder copes with more
        // or fewer bytes and lines than expected.
        LineArray::Builder builder(counter.lines(), counter.textBytes());
        got = kPiece;
        for (off_t at = 0; got == kPiece; at += got) {
            got = readAt(*fd, piece.get(), kPiece, at, path);
            builder.add(piece.get(), got);
        }
        return builder.finish();
    } catch (const std::bad_alloc&) {
        // Said with the file's name: a file too large to hold is what the user can act on.
        fail(ENOMEM, path);
    }
}

QByteArray ReadFileBytes(const QString& path)
{
    std::unique_ptr<Fd> fd;
    struct stat st {};
    openWordFile(path, fd, st);

    // Read straight into a block of the file's size; grow only if the file grows.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        const qsizetype got =
            readAt(*fd, bytes.data() + used, bytes.size() - used, static_cast<off_t>(used), path);
        used += got;
        if (used < bytes.size())
            break;
    }
    bytes.truncate(used);
    return bytes;
}

}  // namespace wl
