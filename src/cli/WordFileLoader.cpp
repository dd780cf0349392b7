// SPDX-License-Identifier: MIT
#include "WordFileLoader.h"

#include "cli/StopSignals.h"
#include "generate/RFTSFSO.h"
#include "platform/Error.h"
#include "platform/LocalText.h"

#include <QStringDecoder>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wl::cli {

namespace {

// cut: the sample ends before the file does, so a sequence cut off at its end proves
// nothing.
bool isValidUtf8(QByteArrayView bytes, bool cut, bool& sawMultiByte)
{
    sawMultiByte = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int length = Utf8SequenceLength(c);
        if (length == 0)
            return false;
        const int follow = length - 1;
        if (i + follow >= n)
            return cut;
        for (int k = 1; k <= follow; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        sawMultiByte = true;
        i += follow + 1;
    }
    return true;
}

// A place at or before `at` in UTF-8 text that follows a whole character (or a byte that
// can start none) and starts another, past `at` less a piece: the text's end when `at` is
// past it or no such place is found.
qsizetype cutAfterCharacter(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(text[i]); };
    const auto isFollow = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    if (at >= text.size())
        return text.size();
    for (qsizetype cut = at; cut > 0 && at - cut < 4 * 1024 * 1024; --cut) {
        if (isFollow(byte(cut)))
            continue;
        qsizetype lead = cut - 1;
        while (lead > 0 && cut - lead < 4 && isFollow(byte(lead)))
            --lead;
        const unsigned char c = byte(lead);
        // A byte that starts no sequence stands alone.
        const qsizetype length = std::max(Utf8SequenceLength(c), 1);
        if (!isFollow(c) && cut - lead == length)
            return cut;
    }
    return text.size();
}

// A word file's name as messages show it; an empty one as '', which a message could
// not show otherwise.
QString shownFileName(const QByteArray& path)
{
    return path.isEmpty() ? QStringLiteral("''") : ShownName(path);
}

}  // namespace

QByteArray ToLocalEncoding(const QByteArray& bytes)
{
    const ByteOrderMark mark = ByteOrderMarkOf(bytes);
    if (mark == ByteOrderMark::None)
        return bytes;
    const bool utf8 = mark == ByteOrderMark::Utf8;
    QStringDecoder decode(utf8                             ? QStringConverter::Utf8
                          : mark == ByteOrderMark::Utf16LE ? QStringConverter::Utf16LE
                                                           : QStringConverter::Utf16BE);
    const QByteArrayView text = QByteArrayView(bytes).sliced(ByteOrderMarkLength(mark));
    // UTF-8 is decoded in its own pieces below: the piecewise decoder would drop a
    // sequence cut off by the end of the file, where the whole-text one shows it as
    // undecodable.
    qsizetype pieced = utf8 ? 0 : text.size();
    // In pieces, each decoded and encoded before the next, with a look for a stop in
    // between: a file of gigabytes takes seconds. The decoder carries a character cut
    // at a piece's end over to the next piece.
    constexpr qsizetype kPiece = 4 * 1024 * 1024;
    QByteArray local;
    local.reserve(text.size());
    for (qsizetype at = 0; at < pieced; at += kPiece) {
        ThrowIfStopRequested();
        local += QString(decode(text.sliced(at, std::min(kPiece, pieced - at)))).toLocal8Bit();
    }
    // The decoder keeps a half unit at the end for a piece that never comes: a file cut
    // short shows its cut as undecodable, as the whole text decoded at once does.
    if (!utf8 && text.size() % 2 != 0)
        local += QString(QChar::ReplacementCharacter).toLocal8Bit();
    // UTF-8 in pieces too, each cut just after a whole character (or at the end): there
    // the decoder needs nothing that follows.
    while (pieced < text.size()) {
        ThrowIfStopRequested();
        const qsizetype end = cutAfterCharacter(text, pieced + kPiece);
        local += QString::fromUtf8(text.sliced(pieced, end - pieced)).toLocal8Bit();
        pieced = end;
    }
    return local;
}

QString GuessEncoding(QByteArrayView bytes)
{
    switch (ByteOrderMarkOf(bytes)) {
        case ByteOrderMark::Utf16LE:
            return QStringLiteral("UTF-16 LE (byte-order mark)");
        case ByteOrderMark::Utf16BE:
            return QStringLiteral("UTF-16 BE (byte-order mark)");
        case ByteOrderMark::Utf8:
            return QStringLiteral("UTF-8 (byte-order mark)");
        case ByteOrderMark::None:
            break;
    }

    const QByteArrayView sample = bytes.first(qMin<qsizetype>(bytes.size(), 64 * 1024));
    // UTF-16 text without a mark: mostly Latin text has a zero in every other byte.
    qsizetype zeroEven = 0, zeroOdd = 0;
    for (qsizetype i = 0; i < sample.size(); ++i)
        if (sample[i] == '\0')
            ++(i % 2 ? zeroOdd : zeroEven);
    const qsizetype half = sample.size() / 2;
    if (half >= 2 && zeroOdd * 10 >= half * 4 && zeroEven * 10 < half)
        return QStringLiteral("UTF-16 LE? (no byte-order mark)");
    if (half >= 2 && zeroEven * 10 >= half * 4 && zeroOdd * 10 < half)
        return QStringLiteral("UTF-16 BE? (no byte-order mark)");

    bool multiByte = false;
    if (!isValidUtf8(sample, sample.size() < bytes.size(), multiByte))
        return QStringLiteral("8-bit, not UTF-8");
    return multiByte ? QStringLiteral("UTF-8") : QStringLiteral("ASCII");
}

QByteArray ReadStandardInput()
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, got);
        } else if (got == 0) {
            return bytes;
        } else if (errno != EINTR) {
            throw Error(QStringLiteral("%1: standard input").arg(systemErrorText(errno)));
        }
        // A pipe that is slow to fill must not outlast Ctrl+C.
        ThrowIfStopRequested();
    }
}

QByteArray ReadWordFileBytes(const QByteArray& path)
{
    return IsStandardInput(path) ? ReadStandardInput()
                                 : ReadFileBytes(path, shownFileName(path), {ThrowIfStopRequested});
}

const LineArray& WordFileLoader::load(const QByteArray& path)
{
    auto it = m_files.find(path);
    if (it != m_files.end())
        return *it.value();
    if (IsStandardInput(path)) {
        const QByteArray raw = ReadStandardInput();
        auto lines = std::make_shared<LineArray>(LineArray::fromBytes(
            m_encoding == InputEncoding::Local ? raw : ToLocalEncoding(raw), ThrowIfStopRequested));
        return *m_files.insert(path, std::move(lines)).value();
    }
    // Files in the local encoding are read piece by piece into their lines; the others
    // are read whole first, to be converted.
    auto lines = std::make_shared<LineArray>(
        m_encoding == InputEncoding::Local
            ? ReadFileLines(path, shownFileName(path), nullptr, {ThrowIfStopRequested})
            : LineArray::fromBytes(ToLocalEncoding(ReadWordFileBytes(path)), ThrowIfStopRequested));
    return *m_files.insert(path, std::move(lines)).value();
}

std::vector<const LineArray*> WordFileLoader::loadAll(const QList<QByteArray>& paths)
{
    std::vector<const LineArray*> files;
    files.reserve(static_cast<std::size_t>(paths.size()));
    for (const QByteArray& path : paths) {
        // Loading many large files takes a while: a stop is a stop here too.
        ThrowIfStopRequested();
        files.push_back(&load(path));
    }
    return files;
}

}  // namespace wl::cli
