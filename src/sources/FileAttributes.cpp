#include "FileAttributes.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace wl {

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
        const QByteArray native = QFile::encodeName(trimmed);
        struct stat link {};
        if (::lstat(native.constData(), &link) != 0)
            return {0, errno};
        struct stat target = link;
        int value = 0;
        if (S_ISLNK(link.st_mode)) {
            value |= kAttrReparsePoint;
            // A broken link keeps the link's own mode: no directory, no archive.
            if (::stat(native.constData(), &target) != 0)
                target = link;
        }
        if (S_ISDIR(target.st_mode))
            value |= kAttrDirectory;
        if (S_ISREG(target.st_mode))
            value |= kAttrArchive;
        if (!(target.st_mode & S_IWUSR))
            value |= kAttrReadOnly;
        const qsizetype slash = trimmed.lastIndexOf(QDir::separator());
        if (trimmed.mid(slash + 1).startsWith(QLatin1Char('.')))
            value |= kAttrHidden;
        return {value, 0};
    } catch (...) {
        return {0, ENOMEM};
    }
}

}  // namespace wl
