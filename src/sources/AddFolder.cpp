#include "AddFolder.h"

#include "platform/Error.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace wl {

QString BrowseForFolder(Platform& platform, const QString& title, const QString& initialFolder)
{
    return platform.browseForFolder(title, initialFolder);
}

void GetSubDirectories2016(Platform&, QStringList&, bool) {}

QStringList ListFiles(const QString& folder, const QString& pattern)
{
    QDir dir(folder);
    if (!dir.exists())
        throw Error(QStringLiteral("Path not found: ") + folder);
    QString filter = pattern;
    if (filter == QLatin1String("*.*"))
        filter = QStringLiteral("*");
    QStringList names;
    for (const QString& name :
         dir.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        if (IsFilePresent(dir.filePath(name)))
            names.append(name);
    return names;
}

bool IsFilePresent(const QString& path) noexcept
{
    try {
        struct stat st {};
        const QByteArray native = QFile::encodeName(path);
        return !native.isEmpty() && ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
    } catch (...) {
        return false;
    }
}

bool HasUnsafeChars(const QString&)
{
    return false;
}

}  // namespace wl
