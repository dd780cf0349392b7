// SPDX-License-Identifier: MIT
// NormalisePath against a plain version written from the rule's own words, for both
// separators.
#include "FuzzCheck.h"
#include "sources/NormalisePath.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// 1. A path that does not begin with the separator: every non-overlapping pair of
//    separators becomes one, in a single left-to-right pass.
// 2. Otherwise: skip the leading run of separators, apply the same pass to the rest, and
//    put the leading form before it: two backslashes (a network path) or one slash.
// 3. Nothing else changes.
QString reference(const QString& path, QChar separator)
{
    const QString pair = QString(2, separator);
    if (!path.startsWith(separator))
        return QString(path).replace(pair, QString(separator));
    qsizetype k = 1;
    while (k < path.size() && path.at(k) == separator)
        ++k;
    const QString lead = separator == QLatin1Char('\\') ? pair : QString(separator);
    return lead + path.mid(k).replace(pair, QString(separator));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Raw UTF-16 units reach every character, lone surrogates included; the UTF-8 form
    // makes separators easy for the fuzzer to find.
    const QString utf16(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const QString utf8 = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& path : {utf16, utf8}) {
        for (const QChar separator : {QLatin1Char('\\'), QLatin1Char('/')}) {
            const QString result = wl::NormalisePath(path, separator);
            FUZZ_CHECK_EQ(result, reference(path, separator));
            // The other separator is an ordinary character to the rule.
            const QChar other =
                separator == QLatin1Char('/') ? QLatin1Char('\\') : QLatin1Char('/');
            FUZZ_CHECK_EQ(result.count(other), path.count(other));
        }
    }
    return 0;
}
