// SPDX-License-Identifier: MIT
#include "WordFileLoader.h"

#include "cli/StopSignals.h"
#include "generate/RFTSFSO.h"
#include "platform/Error.h"
#include "platform/LocalText.h"

#include <QStringDecoder>

#include <unistd.h>

#include <cerrno>

namespace wl::cli {

namespace {

bool startsWith(QByteArrayView bytes, const char* mark, qsizetype size)
{
    return bytes.size() >= size && QByteArrayView(bytes.data(), size) == QByteArrayView(mark, size);
}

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
        int follow = 0;
        if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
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

}  // namespace

QByteArray ToLocalEncoding(const QByteArray& bytes)
{
    if (startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2)) {
        const bool little = static_cast<unsigned char>(bytes[0]) == 0xFF;
        QStringDecoder decode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decode(QByteArrayView(bytes).sliced(2));
        return text.toLocal8Bit();
    }
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3)).toLocal8Bit();
    return bytes;
}

QString GuessEncoding(QByteArrayView bytes)
{
    if (startsWith(bytes, "\xFF\xFE", 2))
        return QStringLiteral("UTF-16 LE (byte-order mark)");
    if (startsWith(bytes, "\xFE\xFF", 2))
        return QStringLiteral("UTF-16 BE (byte-order mark)");
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return QStringLiteral("UTF-8 (byte-order mark)");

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
        if (StopRequested())
            throw Error(QStringLiteral("Interrupted"));
    }
}

QByteArray ReadWordFileBytes(const QByteArray& path)
{
    return IsStandardInput(path) ? ReadStandardInput() : ReadFileBytes(path, ShownName(path));
}

const LineArray& WordFileLoader::load(const QByteArray& path)
{
    auto it = m_files.find(path);
    if (it != m_files.end())
        return *it.value();
    if (IsStandardInput(path)) {
        const QByteArray raw = ReadStandardInput();
        auto lines = std::make_shared<LineArray>(
            LineArray::fromBytes(m_encoding == InputEncoding::Local ? raw : ToLocalEncoding(raw)));
        return *m_files.insert(path, std::move(lines)).value();
    }
    // Files in the local encoding are read piece by piece into their lines; the others
    // are read whole first, to be converted.
    auto lines = std::make_shared<LineArray>(
        m_encoding == InputEncoding::Local
            ? ReadFileLines(path, ShownName(path))
            : LineArray::fromBytes(ToLocalEncoding(ReadFileBytes(path, ShownName(path)))));
    return *m_files.insert(path, std::move(lines)).value();
}

std::vector<const LineArray*> WordFileLoader::loadAll(const QList<QByteArray>& paths)
{
    std::vector<const LineArray*> files;
    files.reserve(static_cast<std::size_t>(paths.size()));
    for (const QByteArray& path : paths) {
        // Loading many large files takes a while: a stop is a stop here too.
        if (StopRequested())
            throw Error(QStringLiteral("Interrupted"));
        files.push_back(&load(path));
    }
    return files;
}

}  // namespace wl::cli
