#pragma once

#include <QByteArray>
#include <QString>

namespace wl {

inline constexpr qsizetype kNoSizeLimit = -1;

// The whole content of the regular file at path (links followed), as bytes. Only a
// regular file is read: the path is opened without blocking and without taking a
// controlling terminal, and the open file is refused before a byte is read when it is
// a folder, a device, a FIFO or a socket (a FIFO would block, a device never end). A
// file longer than maxBytes is refused too, whatever its size claims (a /proc file
// says 0). Any failure throws Error with the system's description and the path; the
// file is always closed.
QByteArray ReadRegularFile(const QString& path, qsizetype maxBytes = kNoSizeLimit);
// The same for a name given as the file system's bytes; shown is that name as the
// messages show it.
QByteArray ReadRegularFile(const QByteArray& native, const QString& shown,
                           qsizetype maxBytes = kNoSizeLimit);

}  // namespace wl
