// SPDX-License-Identifier: MIT
#include "FileAttributes.h"

#include "platform/LocalText.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace wl {

int AttributesOf(mode_t targetMode, bool link, bool hiddenName) noexcept
{
    int value = 0;
    if (link)
        value |= kAttrReparsePoint;
    if (S_ISDIR(targetMode))
        value |= kAttrDirectory;
    if (S_ISREG(targetMode))
        value |= kAttrArchive;
    if (!(targetMode & S_IWUSR))
        value |= kAttrReadOnly;
    if (hiddenName)
        value |= kAttrHidden;
    return value;
}

AttributeRead ReadAttributes(const QString& path) noexcept
{
    try {
        QString trimmed = path;
        while (trimmed.size() > 1 && trimmed.endsWith(QDir::separator()))
            trimmed.chop(1);
        if (trimmed.isEmpty() || trimmed.contains(QChar(0)))
            return {0, ENOENT};
        // lstat on the path without its trailing separator sees a link as a link;
        // stat then tells what it leads to.
        const QByteArray native = FileNameBytes(trimmed);
        struct stat link {};
        if (::lstat(native.constData(), &link) != 0)
            return {0, errno};
        struct stat target = link;
        const bool isLink = S_ISLNK(link.st_mode);
        // A broken link keeps the link's own mode: no directory, no archive.
        if (isLink && ::stat(native.constData(), &target) != 0)
            target = link;
        const qsizetype slash = trimmed.lastIndexOf(QDir::separator());
        const int value = AttributesOf(target.st_mode, isLink,
                                       trimmed.mid(slash + 1).startsWith(QLatin1Char('.')));
        return {value, 0};
    } catch (...) {
        return {0, ENOMEM};
    }
}

}  // namespace wl
