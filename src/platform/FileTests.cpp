// SPDX-License-Identifier: MIT
#include "FileTests.h"

#include "LocalText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace wl {

namespace {

bool statPath(const QString& path, struct stat& st) noexcept
{
    try {
        // An empty path, or one holding a NUL, is refused before conversion, because a C string
        // would end at the NUL.
        if (path.isEmpty() || path.contains(QChar(0)))
            return false;
        const QByteArray native = FileNameBytes(path);
        return ::stat(native.constData(), &st) == 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool FileExists(const QString& path) noexcept
{
    struct stat st {};
    return statPath(path, st);
}

bool IsFolder(const QString& path) noexcept
{
    struct stat st {};
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

QString ProgramFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    // Trailing slashes are cut, but a lone "/" stays because the loop stops at size() 1.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return QDir::toNativeSeparators(folder);
}

QString ProgramFile(const QString& name)
{
    QString folder = ProgramFolder();
    // A folder that already ends with the separator, such as the root, gets none added.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + name;
}

}  // namespace wl
