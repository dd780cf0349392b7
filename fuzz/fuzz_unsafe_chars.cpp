// SPDX-License-Identifier: MIT
// HasUnsafeChars against the rule read character by character: a code below 32, from 127
// to 159, or "?" makes a name unsafe, and so does a character that the local 8-bit
// encoding (UTF-8 here) cannot carry, which counts as "?": a lone surrogate, or the
// replacement character that stands for bytes that were not valid.
#include "FuzzCheck.h"
#include "sources/AddFolder.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

bool reference(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        char32_t code = u;
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() &&
            QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            code = QChar::surrogateToUcs4(u, name.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(u)) {
            return true;  // a lone half of a pair has no code of its own
        }
        if (code < 32 || (code >= 127 && code <= 159) || code == U'?' || code == 0xFFFD)
            return true;
    }
    return false;
}

bool validUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes &&
           !QString::fromUtf8(bytes).contains(QChar(0xFFFD));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString utf16(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    FUZZ_CHECK_EQ(wl::HasUnsafeChars(utf16), reference(utf16));

    // A name as the folder scan meets it: raw bytes from the file system, decoded.
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString decoded = QFile::decodeName(raw);
    const bool unsafe = wl::HasUnsafeChars(decoded);
    FUZZ_CHECK_EQ(unsafe, reference(decoded));
    if (!validUtf8(raw))
        FUZZ_CHECK(unsafe);

    // One unsafe part makes the whole name unsafe.
    if (unsafe)
        FUZZ_CHECK(wl::HasUnsafeChars(QStringLiteral("a") + decoded + QStringLiteral("b")));
    FUZZ_CHECK(!wl::HasUnsafeChars(QString()));
    return 0;
}
