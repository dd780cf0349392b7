// SPDX-License-Identifier: MIT
#pragma once

#include "generate/FileIdentity.h"
#include "generate/LineArray.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QString>

namespace wl {

// What a caller asks of a word file's reading.
struct ReadLimits {
    // Called between the pieces the file is read and split in; may throw to abandon it.
    ReadPause pause;
    // A file larger than this is refused before its first byte is read, with the system's
    // "Cannot allocate memory" and the path, as a file that turns out too large to hold
    // is; negative: no limit. Its lines take about as much memory as its bytes. A file is
    // read no further than the size it had when it was opened, whatever it grows to.
    qint64 maxBytes = -1;
};

// Reads a word file into its lines, as bytes. Only a regular file is read: a folder, a
// device or a FIFO is refused before any read (a FIFO would block, a device never end).
// Any failure throws Error with the system's description and the path; the file is
// always closed. When `identity` is given, it receives the state of the file that was
// opened, taken before its first byte was read.
LineArray ReadFileLines(const QString& path, FileIdentity* identity = nullptr,
                        const ReadLimits& limits = {});
// The same for a name given as the file system's bytes; shown is that name as the
// messages show it.
LineArray ReadFileLines(const QByteArray& native, const QString& shown,
                        FileIdentity* identity = nullptr, const ReadLimits& limits = {});

// The whole file as bytes, read under the same rules, limits and errors as ReadFileLines:
// for a caller that must look at the bytes before they are split into lines.
QByteArray ReadFileBytes(const QString& path, const ReadLimits& limits = {});
QByteArray ReadFileBytes(const QByteArray& native, const QString& shown,
                         const ReadLimits& limits = {});

}  // namespace wl
