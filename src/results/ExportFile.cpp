#include "ExportFile.h"

#include "platform/Error.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace wl {

namespace {

// Large enough that a list of tens of thousands of rows goes out in a few dozen calls.
constexpr qsizetype kBlockSize = 1 << 18;

}  // namespace

ExportFile::ExportFile() = default;

// An unfinished QSaveFile removes its temporary file when it goes; the target stays.
ExportFile::~ExportFile() = default;

void ExportFile::fail(const QString& message) const
{
    throw Error(message + QStringLiteral(": ") + m_path);
}

void ExportFile::open(const QString& path)
{
    m_path = path;
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || native.contains('\0'))
        fail(systemErrorText(ENOENT));

    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            fail(systemErrorText(EISDIR));
        // A read-only file stays as it is, for every user: replacing it through a new
        // file would get round the mark the user put on it.
        if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
            fail(systemErrorText(EACCES));
        if (!S_ISREG(st.st_mode)) {
            // Opened without waiting: a FIFO that nobody reads would hold the window
            // for ever, so it is refused rather than waited on.
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0)
                fail(systemErrorText(errno));
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0)
                ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            m_direct = std::make_unique<QFile>();
            if (!m_direct->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                QFileDevice::AutoCloseHandle)) {
                ::close(fd);
                fail(m_direct->errorString());
            }
            m_device = m_direct.get();
            m_block.resize(kBlockSize);
            return;
        }
    }

    m_safe = std::make_unique<QSaveFile>(path);
    // When the folder refuses a new file (EACCES) but the file itself may be written,
    // QSaveFile writes the file in place.
    m_safe->setDirectWriteFallback(true);
    if (!m_safe->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(m_safe->errorString());
    m_device = m_safe.get();
    m_block.resize(kBlockSize);
}

void ExportFile::writeLong(const char* bytes, qsizetype size)
{
    flush();
    if (size >= m_block.size()) {
        put(bytes, size);
        return;
    }
    std::memcpy(m_block.data(), bytes, size_t(size));
    m_used = size;
}

void ExportFile::flush()
{
    put(m_block.constData(), m_used);
    m_used = 0;
}

void ExportFile::put(const char* bytes, qsizetype size)
{
    while (size > 0) {
        const qint64 written = m_device->write(bytes, size);
        if (written <= 0)
            fail(m_device->errorString());
        bytes += written;
        size -= written;
    }
}

void ExportFile::commit()
{
    flush();
    if (m_safe) {
        if (!m_safe->commit())
            fail(m_safe->errorString());
        return;
    }
    m_direct->close();
    if (m_direct->error() != QFileDevice::NoError)
        fail(m_direct->errorString());
}

}  // namespace wl
