// SPDX-License-Identifier: MIT
#include "RFTSFSO.h"

#include "platform/Error.h"
#include "platform/LocalText.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <limits>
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

// How far a word file is read. A file is read up to the size it had when it was opened,
// the size that was weighed against the memory: one that keeps growing meanwhile (a log,
// a download, `yes > file`) would otherwise be read for as long as it grows, into all the
// memory there is. A file that claims no size (a file of /proc) is read to its end, but
// not past the memory given: reaching that end says it is too large to hold.
struct ReadSpan {
    off_t end = 0;
    bool endIsTooLarge = false;
};

ReadSpan spanOf(const struct stat& st, qint64 maxBytes, const QString& path)
{
    // Known before a byte is read: a file that cannot fit is refused at once, not
    // after the minutes its reading would take.
    if (maxBytes >= 0 && st.st_size > maxBytes)
        fail(ENOMEM, path);
    if (st.st_size > 0)
        return {st.st_size, false};
    if (maxBytes >= 0)
        return {static_cast<off_t>(maxBytes) + 1, true};
    return {std::numeric_limits<off_t>::max(), false};
}

// Reads up to capacity bytes at `at`, never past the span's end; the bytes read.
qsizetype readInSpan(const FileDescriptor& fd, const ReadSpan& span, char* buffer,
                     qsizetype capacity, off_t at, const QString& path)
{
    const qsizetype want = static_cast<qsizetype>(std::min<off_t>(capacity, span.end - at));
    if (want <= 0)
        return 0;
    const qsizetype got = ReadAt(fd, buffer, want, at, path);
    if (span.endIsTooLarge && at + got >= span.end)
        fail(ENOMEM, path);
    return got;
}

}  // namespace

LineArray ReadFileLines(const QString& path, FileIdentity* identity, const ReadLimits& limits)
{
    if (path.isEmpty())
        fail(ENOENT, path);
    return ReadFileLines(FileNameBytes(path), ShownFileName(path), identity, limits);
}

LineArray ReadFileLines(const QByteArray& native, const QString& path, FileIdentity* identity,
                        const ReadLimits& limits)
{
    try {
        struct stat st {};
        const FileDescriptor opened = OpenRegularFile(native, path, st);
        const FileDescriptor* fd = &opened;
        if (identity)
            *identity = FileIdentity::of(st);
        const ReadSpan span = spanOf(st, limits.maxBytes, path);
        // Every few megabytes read (each piece is read twice: once counted, once split).
        qsizetype sincePause = 0;
        const auto pause = [&](qsizetype bytes) {
            sincePause += bytes;
            if (limits.pause && sincePause >= kReadPauseBytes) {
                sincePause = 0;
                limits.pause();
            }
        };

        // Read as `wc -l` reads: in pieces, counting the lines first, so that the lines
        // and their offsets go straight into blocks of their exact size. The file is
        // read, not mapped: a file cut short by someone else while it is in use must
        // not take the program down with it.
        const std::unique_ptr<char[]> piece(new char[kPiece]);
        LineCounter counter;
        qsizetype got = readInSpan(*fd, span, piece.get(), kPiece, 0, path);
        counter.add(piece.get(), got);
        if (got < kPiece) {
            // The whole file is in the piece: split it from there.
            LineArray::Builder builder(counter.lines(), counter.textBytes());
            builder.add(piece.get(), got);
            return builder.finish();
        }
        for (off_t at = got; got == kPiece; at += got) {
            pause(got);
            got = readInSpan(*fd, span, piece.get(), kPiece, at, path);
            counter.add(piece.get(), got);
        }
        // The file may have changed since it was counted; the builder copes with more
        // or fewer bytes and lines than expected.
        LineArray::Builder builder(counter.lines(), counter.textBytes());
        got = kPiece;
        for (off_t at = 0; got == kPiece; at += got) {
            pause(got);
            got = readInSpan(*fd, span, piece.get(), kPiece, at, path);
            builder.add(piece.get(), got);
        }
        return builder.finish();
    } catch (const std::bad_alloc&) {
        // Said with the file's name: a file too large to hold is what the user can act on.
        fail(ENOMEM, path);
    }
}

QByteArray ReadFileBytes(const QString& path, const ReadLimits& limits)
{
    if (path.isEmpty())
        fail(ENOENT, path);
    return ReadFileBytes(FileNameBytes(path), ShownFileName(path), limits);
}

QByteArray ReadFileBytes(const QByteArray& native, const QString& path, const ReadLimits& limits)
{
    try {
        struct stat st {};
        const FileDescriptor fd = OpenRegularFile(native, path, st);
        const ReadSpan span = spanOf(st, limits.maxBytes, path);
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(st.st_size));
        // In pieces, with a pause after each: a file of gigabytes takes seconds to read.
        for (off_t at = 0;;) {
            const qsizetype want =
                static_cast<qsizetype>(std::min<off_t>(kReadPauseBytes, span.end - at));
            if (want <= 0)
                return bytes;
            bytes.resize(static_cast<qsizetype>(at) + want);
            const qsizetype got = readInSpan(fd, span, bytes.data() + at, want, at, path);
            at += got;
            bytes.truncate(static_cast<qsizetype>(at));
            if (got < want)
                return bytes;
            if (limits.pause)
                limits.pause();
        }
    } catch (const std::bad_alloc&) {
        fail(ENOMEM, path);
    }
}

}  // namespace wl
