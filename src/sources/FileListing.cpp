// SPDX-License-Identifier: MIT
// The file listing of a folder and the name rules it applies: the wildcard match, the
// unsafe characters, the listing order.
#include "AddFolder.h"

#include "platform/Error.h"
#include "platform/LocalText.h"
#include "sources/FolderDescriptors.h"
#include "sources/FolderNames.h"

#include <algorithm>

#include <sys/stat.h>

namespace wl {

namespace {

bool matchFolded(QStringView pattern, QStringView name)
{
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    auto step = [&](qsizetype at) {
        if (name[at].isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate())
            return qsizetype(2);
        return qsizetype(1);
    };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('?')) {
            ++p;
            n += step(n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // Let the last star take one more character and try again from there.
            p = starP + 1;
            starN += step(starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// A pattern ending in ".*" also matches names without the dot, as "*.*" matches "README".
bool matchPattern(const QString& foldedPattern, const QString& name)
{
    const QString folded = name.toCaseFolded();
    if (matchFolded(foldedPattern, folded))
        return true;
    return foldedPattern.endsWith(QLatin1String(".*")) &&
           matchFolded(QStringView(foldedPattern).chopped(2), folded);
}

}  // namespace

QByteArray FolderBytes(const QString& folder)
{
    QString path = folder;
    if (!path.endsWith(kFolderSeparator))
        path += kFolderSeparator;
    return FileNameBytes(path);
}

bool PathTooLong(const QString& path)
{
    return FileNameBytes(path).size() >= kPathLimit;
}

bool NameOrderLess(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

QStringList ListFiles(const QString& folder, const QString& pattern)
{
    const QByteArray native = FolderBytes(folder);
    DirStream dir(native);
    if (!dir.isOpen()) {
        const int error = errno;
        throw Error(systemErrorText(error) + QStringLiteral(": ") + folder);
    }
    const QString foldedPattern = pattern.toCaseFolded();
    const QString prefix = FileNameText(native);
    // Room for a hundred names at first; beyond that the list grows geometrically, so a
    // folder of a hundred thousand files costs no more copying than it must.
    QStringList names;
    names.reserve(100);
    while (const dirent* entry = dir.next()) {
        // Folders never match; "." and ".." are folders too.
        if (entry->d_type == DT_DIR)
            continue;
        const QString name = FileNameText(entry->d_name);
        if (!matchPattern(foldedPattern, name))
            continue;
        if (IsFilePresent(prefix + name))
            names.append(name);
    }
    if (errno != 0) {
        const int error = errno;
        throw Error(systemErrorText(error) + QStringLiteral(": ") + folder);
    }
    // The directory's own order is a hash order on most Linux file systems: it changes
    // from copy to copy and means nothing to the user. Names come in name order instead,
    // without regard to case first, as a Windows file system lists them, so "1-openers"
    // comes before "2-adjectives" wherever the files were copied.
    std::sort(names.begin(), names.end(), NameOrderLess);
    return names;
}

bool IsFilePresent(const QString& path) noexcept
{
    try {
        if (path.isEmpty() || path.contains(QChar(0)))
            return false;
        struct stat st {};
        const QByteArray native = FileNameBytes(path);
        return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
    } catch (...) {
        return false;
    }
}

bool HasUnsafeChars(const QString& name)
{
    // A name that the local 8-bit encoding cannot carry, such as one read from bytes
    // that were not valid there (they became U+FFFD), counts as holding "?".
    if (FileNameText(name.toLocal8Bit()) != name)
        return true;
    for (const char32_t code : name.toUcs4()) {
        if (code < 32 || (code >= 127 && code <= 159) || code == U'?' || code == 0xFFFD)
            return true;
    }
    return false;
}

bool WildcardMatch(const QString& pattern, const QString& name)
{
    return matchPattern(pattern.toCaseFolded(), name);
}

bool WildcardMatchFolded(const QString& foldedPattern, const QString& name)
{
    return matchPattern(foldedPattern, name);
}

}  // namespace wl
