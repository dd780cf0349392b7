#include "FolderImport.h"

#include "platform/FileTests.h"
#include "sources/AddFolder.h"
#include "sources/FileAttributes.h"
#include "sources/NormalisePath.h"
#include "sources/SourceList.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace wl {

namespace {

const QChar kSeparator = QDir::separator();

// Something is there to examine: a file, a folder, a FIFO, even a broken link.
bool canBeExamined(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

QStringList ScanFolderTree(Platform& platform, const QString& folder)
{
    QStringList folders{folder + kSeparator};
    GetSubDirectories2016(platform, folders, true);
    return folders;
}

QStringList ImportableFiles(const QString& setEntry, const QString& pattern)
{
    const QString folder = setEntry.chopped(1);
    QStringList files;
    for (const QString& name : ListFiles(folder, pattern)) {
        // Office programs leave "~" files beside the documents they have open.
        if (name.startsWith(QLatin1Char('~')))
            continue;
        const QString path = folder + kSeparator + name;
        if (!IsFilePresent(path))
            continue;
        // Only a hidden name can be archive + hidden, so only those are looked at again.
        // A file that went away since the listing is passed over like a missing one.
        if (name.startsWith(QLatin1Char('.'))) {
            const AttributeRead attributes = ReadAttributes(path);
            if (!attributes.ok() || attributes.value == kAttrArchiveHidden)
                continue;
        }
        files.append(NormalisePath(path));
    }
    return files;
}

void AddDroppedItems(Platform& platform, SourceList& list, const QStringList& paths)
{
    for (QString path : paths) {
        try {
            if (!canBeExamined(path))
                continue;
            if (!IsFolder(path)) {
                list.append(path);
                continue;
            }
            while (path.size() > 1 && path.endsWith(kSeparator))
                path.chop(1);
            for (const QString& folder : ScanFolderTree(platform, path)) {
                try {
                    list.append(ImportableFiles(folder, QStringLiteral("*.*")));
                } catch (...) {
                    // A folder that cannot be listed any more adds nothing; the drop
                    // goes on with the next one.
                }
            }
        } catch (...) {
            // The drop has no error box; an item that fails is skipped.
        }
    }
}

}  // namespace wl
