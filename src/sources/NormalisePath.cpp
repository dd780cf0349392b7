// SPDX-License-Identifier: MIT
#include "NormalisePath.h"

namespace wl {

namespace {

QString collapsePairs(QStringView text, QChar separator)
{
    QString out;
    out.reserve(text.size());
    // The pass skips each pair as a whole, so "a//b///c" becomes "a/b//c": the third separator of
    // the run is copied on its own.
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;  // the pair becomes one; the pass goes on after it
    }
    return out;
}

}  // namespace

QString NormalisePath(const QString& path, QChar separator)
{
    if (path.isEmpty() || path[0] != separator)
        return collapsePairs(path, separator);
    // The whole leading run is skipped, so "///x//y" with '/' becomes "/x/y". With '\\', a leading
    // run of any length becomes two.
    qsizetype k = 1;
    while (k < path.size() && path[k] == separator)
        ++k;
    const QString lead =
        separator == QLatin1Char('\\') ? QStringLiteral("\\\\") : QString(separator);
    return lead + collapsePairs(QStringView(path).mid(k), separator);
}

}  // namespace wl
