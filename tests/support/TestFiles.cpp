// SPDX-License-Identifier: MIT
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace wl::test {

// Helpers that write and read test files, make entries that are not regular files, and check them.
// makeNotAFile picks what to create from a kind string, and isStillNotAFile checks the same kind
// with lstat, so a test can show the entry was neither replaced nor followed. FifoUnblocker runs a
// thread that polls a FIFO, sharing only atomics with its owner; the destructor stops that thread
// and waits for it.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write test file %s", qPrintable(path));
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString makeNotAFile(const QString& dir, const QString& name, const QString& kind)
{
    const QString path = QDir(dir).filePath(name);
    const QByteArray native = QFile::encodeName(path);
    bool made = false;
    if (kind == QLatin1String("FIFO")) {
        made = ::mkfifo(native.constData(), 0600) == 0;
    } else if (kind == QLatin1String("link to a FIFO")) {
        // The link's target is the relative name plus ".fifo", resolved in the link's own folder.
        made = ::mkfifo((native + ".fifo").constData(), 0600) == 0 &&
               ::symlink((QFile::encodeName(name) + ".fifo").constData(), native.constData()) == 0;
    } else if (kind == QLatin1String("link to /dev/zero")) {
        made = ::symlink("/dev/zero", native.constData()) == 0;
    } else if (kind == QLatin1String("link loop")) {
        made =
            ::symlink((QFile::encodeName(name) + ".loop").constData(), native.constData()) == 0 &&
            ::symlink(QFile::encodeName(name).constData(), (native + ".loop").constData()) == 0;
    } else if (kind == QLatin1String("folder")) {
        made = QDir().mkpath(path);
    } else if (kind == QLatin1String("socket")) {
        // The name stays in the folder after the socket is closed, and open() still
        // refuses it as it refuses a listening one.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must fit with a terminating zero; address was zeroed, so copying only the bytes
        // leaves that zero in place.
        made = fd >= 0 && std::size_t(native.size()) < sizeof address.sun_path;
        if (made) {
            std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
            // bind is what creates the socket's name in the folder.
            made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (!made)
        qFatal("cannot make %s at %s", qPrintable(kind), qPrintable(path));
    return path;
}

bool isStillNotAFile(const QString& path, const QString& kind)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return false;
    if (kind == QLatin1String("FIFO"))
        return S_ISFIFO(st.st_mode);
    if (kind == QLatin1String("folder"))
        return S_ISDIR(st.st_mode);
    if (kind == QLatin1String("socket"))
        return S_ISSOCK(st.st_mode);
    // The remaining kinds are links, so the entry itself must still be a link and not what it
    // pointed to.
    if (!S_ISLNK(st.st_mode))
        return false;
    if (kind == QLatin1String("link to a FIFO"))
        return ::stat(native.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    if (kind == QLatin1String("link to /dev/zero"))
        return QFile::symLinkTarget(path) == QLatin1String("/dev/zero");
    // Reached by "link loop" and by any unknown kind: checks that the second link of the loop
    // still exists.
    return ::lstat((native + ".loop").constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// m_thread is declared after m_stop and m_freed, so both exist before the thread first reads them.
FifoUnblocker::FifoUnblocker(const QString& fifo, int delayMs)
    : m_thread([this, native = QFile::encodeName(fifo), delayMs] {
          const auto start = std::chrono::steady_clock::now();
          while (!m_stop) {
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
              if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(delayMs))
                  continue;
              // With O_NONBLOCK, opening for writing fails at once when no reader has the FIFO
              // open, so this never blocks.
              const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0) {
                  ++m_freed;
                  ::close(fd);
              }
          }
      })
{
}

FifoUnblocker::~FifoUnblocker()
{
    m_stop = true;
    // The thread sees m_stop within about one 20 ms sleep, so the join returns soon.
    m_thread.join();
}

}  // namespace wl::test
