// SPDX-License-Identifier: MIT
// Command-line arguments as argv gives them, any bytes: the word files and the -o file
// come out of the parser byte for byte, and every name a message would show holds no
// control or invisible character and reads back as the bytes it stands for.
#include "FuzzCheck.h"
#include "cli/CommandOptions.h"
#include "platform/Error.h"
#include "platform/LocalText.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

bool escaped(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

// The bytes a shown name stands for: \xNN is one byte, \uNNNN and \UNNNNNNNN one
// character, \\ one backslash.
QByteArray unshown(const QString& shown)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QStringView next = QStringView(shown).mid(i + 1, 1);
        if (shown.at(i) == u'\\' && next == u"\\") {
            bytes += '\\';
            i += 1;
        } else if (shown.at(i) == u'\\' && next == u"x") {
            bytes += char(shown.mid(i + 2, 2).toUInt(nullptr, 16));
            i += 3;
        } else if (shown.at(i) == u'\\' && (next == u"u" || next == u"U")) {
            const int digits = next == u"u" ? 4 : 8;
            const char32_t code = shown.mid(i + 2, digits).toUInt(nullptr, 16);
            // Not QString::fromUcs4: it takes a leading U+FEFF for a byte-order mark.
            const QChar pair[2] = {QChar(QChar::highSurrogate(code)),
                                   QChar(QChar::lowSurrogate(code))};
            const QString character =
                QChar::requiresSurrogates(code) ? QString(pair, 2) : QString(QChar(char16_t(code)));
            bytes += character.toUtf8();
            i += 1 + digits;
        } else if (shown.at(i).isHighSurrogate()) {
            bytes += shown.mid(i, 2).toUtf8();
            ++i;
        } else {
            bytes += QString(shown.at(i)).toUtf8();
        }
    }
    return bytes;
}

void checkShown(const QByteArray& name)
{
    const QString shown = wl::ShownName(name);
    for (const char32_t c : shown.toUcs4())
        FUZZ_CHECK(!escaped(c));
    FUZZ_CHECK_EQ(unshown(shown), name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // NUL separates the arguments, as in argv.
    const QList<QByteArray> args =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    for (const QByteArray& arg : args)
        checkShown(arg);

    wl::cli::CommandOptions options;
    try {
        options = wl::cli::ParseCommandLine(args);
    } catch (const wl::Error& e) {
        for (const char32_t c : e.description().toUcs4())
            FUZZ_CHECK(!escaped(c));
        return 0;
    }
    // Every word file is one whole argument, in order; so is the -o file, or its tail.
    qsizetype from = 0;
    for (const QByteArray& file : options.files) {
        while (from < args.size() && args[from] != file)
            ++from;
        FUZZ_CHECK(from < args.size());
        ++from;
    }
    if (!options.output.isEmpty()) {
        bool found = false;
        for (const QByteArray& arg : args)
            found = found || arg == options.output || arg.endsWith("=" + options.output) ||
                    arg == "-o" + options.output;
        FUZZ_CHECK(found);
    }
    return 0;
}
