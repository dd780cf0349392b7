// SPDX-License-Identifier: MIT
#include "RFTSFSO.h"

#include "platform/Error.h"
#include "platform/LocalText.h"
#include "platform/RegularFile.h"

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
        // Known before a byte is read: a file that cannot fit is refused at once, not
        // after the minutes its reading would take.
        if (limits.maxBytes >= 0 && st.st_size > limits.maxBytes)
            fail(ENOMEM, path);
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
        qsizetype got = ReadAt(*fd, piece.get(), kPiece, 0, path);
        counter.add(piece.get(), got);
        if (got < kPiece) {
            // The whole file is in the piece: split it from there.
            LineArray::Builder builder(counter.lines(), counter.textBytes());
            builder.add(piece.get(), got);
            return builder.finish();
        }
        for (off_t at = got; got == kPiece; at += got) {
            pause(got);
            got = ReadAt(*fd, piece.get(), kPiece, at, path);
            counter.add(piece.get(), got);
        }
        // The file may have changed since it was counted; the builder copes with more
        // or fewer bytes and lines than expected.
        LineArray::Builder builder(counter.lines(), counter.textBytes());
        got = kPiece;
        for (off_t at = 0; got == kPiece; at += got) {
            pause(got);
            got = ReadAt(*fd, piece.get(), kPiece, at, path);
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
    return ReadRegularFile(path);
}

QByteArray ReadFileBytes(const QByteArray& native, const QString& shown, const ReadPause& pause)
{
    return ReadRegularFile(native, shown, kNoSizeLimit, pause);
}

}  // namespace wl
