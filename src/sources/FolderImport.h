// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include "sources/AddFolder.h"

#include <vector>

namespace wl {

class Platform;
class SourceList;

// The folder set of one chosen or dropped folder: the folder itself (with a separator
// added), then every folder below it in level order, unreadable ones left out.
QStringList ScanFolderTree(Platform& platform, const QString& folder);

// The same folder set with the files of each folder, read on the way (see ScanFolders).
std::vector<ScannedFolder> ScanFolderTreeFiles(Platform& platform, const QString& folder);

// The files of one folder of a folder set that an import appends: ListFiles with the
// pattern, less names beginning with "~" and files whose attributes are exactly
// archive + hidden, each composed with the folder and normalised, in listing order.
// Throws Error when the folder cannot be listed.
QStringList ImportableFiles(const QString& setEntry, const QString& pattern);
// The same for a scanned folder, from the files the scan found in it.
QStringList ImportableFiles(const ScannedFolder& folder, const QString& pattern);
// The same, looking the folders of one set up in order through one lookup.
QStringList ImportableFiles(const ScannedFolder& folder, const QString& pattern,
                            FolderLookup& lookup);

// The items dropped on the source list, in the drop's order: a folder is scanned and
// its files (every extension) appended; anything else is appended unchanged. An item
// that vanished or cannot be examined is skipped. Shows no box of its own.
void AddDroppedItems(Platform& platform, SourceList& list, const QStringList& paths);

}  // namespace wl
