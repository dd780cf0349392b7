// SPDX-License-Identifier: MIT
#include "FolderImport.h"

#include "platform/FileTests.h"
#include "platform/LocalText.h"
#include "platform/Platform.h"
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
    return ::lstat(FileNameBytes(path).constData(), &st) == 0;
}

// The folder the scan read is still at its path, as it was read: one test for the
// folder, none for each of its files. A folder replaced or changed since (or one the scan
// could not read) is listed afresh, and one that is gone then fails as any listing does.
bool isStillThere(const ScannedFolder& scanned, FolderLookup& lookup)
{
    if (!scanned.listed)
        return false;
    struct stat st {};
    return lookup.stat(scanned.path, st) && S_ISDIR(st.st_mode) &&
           FolderState::of(st) == scanned.state;
}

}  // namespace

QStringList ScanFolderTree(Platform& platform, const QString& folder)
{
    QStringList folders{folder + kSeparator};
    GetSubDirectories2016(platform, folders, true);
    return folders;
}

std::vector<ScannedFolder> ScanFolderTreeFiles(Platform& platform, const QString& folder)
{
    return ScanFolders(platform, {folder + kSeparator}, true);
}

QStringList ImportableFiles(const QString& setEntry, const QString& pattern)
{
    return ImportableFiles(ScannedFolder{setEntry, false, {}, {}, false}, pattern);
}

QStringList ImportableFiles(const ScannedFolder& scanned, const QString& pattern)
{
    FolderLookup lookup;
    return ImportableFiles(scanned, pattern, lookup);
}

QStringList ImportableFiles(const ScannedFolder& scanned, const QString& pattern,
                            FolderLookup& lookup)
{
    const QString folder = scanned.path.chopped(1);
    if (!isStillThere(scanned, lookup)) {
        QStringList files;
        for (const QString& name : ListFiles(folder, pattern)) {
            // Office programs leave "~" files beside the documents they have open.
            if (name.startsWith(QLatin1Char('~')))
                continue;
            const QString path = folder + kSeparator + name;
            if (!IsFilePresent(path))
                continue;
            // Only a hidden name can be archive + hidden, so only those are looked at
            // again. A file that went away since the listing is passed over like a
            // missing one.
            if (name.startsWith(QLatin1Char('.'))) {
                const AttributeRead attributes = ReadAttributes(path);
                if (!attributes.ok() || attributes.value == kAttrArchiveHidden)
                    continue;
            }
            files.append(NormalisePath(path));
        }
        return files;
    }
    // The scan read the folder a moment ago and tested every file it kept: the names
    // are used as they are, without asking the file system again.
    const QString foldedPattern = pattern.toCaseFolded();
    QStringList files;
    for (const ScannedFile& file : scanned.files) {
        if (file.archiveHidden || file.name.startsWith(QLatin1Char('~')) ||
            !WildcardMatchFolded(foldedPattern, file.name))
            continue;
        const QString path = folder + kSeparator + file.name;
        // A path past the longest the file system takes names no file it can open.
        if (FileNameBytes(path).size() >= kPathLimit)
            continue;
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
            // The files of the whole folder go in together, in one addition to the list.
            QStringList files;
            FolderLookup lookup;
            for (const ScannedFolder& folder : ScanFolderTreeFiles(platform, path)) {
                try {
                    files.append(ImportableFiles(folder, QStringLiteral("*.*"), lookup));
                } catch (...) {
                    // A folder that cannot be listed any more adds nothing; the drop
                    // goes on with the next one.
                }
                platform.pumpEvents();
            }
            list.append(files);
        } catch (...) {
            // The drop has no error box; an item that fails is skipped.
        }
    }
}

}  // namespace wl
