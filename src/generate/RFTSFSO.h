#pragma once

#include "generate/LineArray.h"

#include <QByteArray>
#include <QString>

namespace wl {

// Reads a word file into its lines, as bytes. Only a regular file is read: a folder, a
// device or a FIFO is refused before any read (a FIFO would block, a device never end).
// Any failure throws Error with the system's description and the path; the file is
// always closed.
LineArray ReadFileLines(const QString& path);

// The whole file as bytes, read under the same rules and errors as ReadFileLines: for a
// caller that must look at the bytes before they are split into lines.
QByteArray ReadFileBytes(const QString& path);
// The same for a name given as the file system's bytes; shown is that name as the
// messages show it.
QByteArray ReadFileBytes(const QByteArray& native, const QString& shown);

}  // namespace wl
