// SPDX-License-Identifier: MIT
#pragma once

#include "generate/FileIdentity.h"
#include "generate/LineArray.h"

#include <QByteArray>
#include <QString>

namespace wl {

// Reads a word file into its lines, as bytes. Only a regular file is read: a folder, a
// device or a FIFO is refused before any read (a FIFO would block, a device never end).
// Any failure throws Error with the system's description and the path; the file is
// always closed. When `identity` is given, it receives the state of the file that was
// opened, taken before its first byte was read.
LineArray ReadFileLines(const QString& path, FileIdentity* identity = nullptr);
// The same for a name given as the file system's bytes; shown is that name as the
// messages show it.
LineArray ReadFileLines(const QByteArray& native, const QString& shown,
                        FileIdentity* identity = nullptr);

// The whole file as bytes, read under the same rules and errors as ReadFileLines: for a
// caller that must look at the bytes before they are split into lines.
QByteArray ReadFileBytes(const QString& path);
QByteArray ReadFileBytes(const QByteArray& native, const QString& shown);

}  // namespace wl
