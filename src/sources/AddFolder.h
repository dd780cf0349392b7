#pragma once

#include <QString>
#include <QStringList>

namespace wl {

class Platform;

// The folder import's module: the folder browser, the recursive folder scan and the
// file listing, shared by "Add All Files In Folder", drops and the sample files.

// The folder browser: the chosen folder, or the empty text when cancelled.
QString BrowseForFolder(Platform& platform, const QString& title, const QString& initialFolder);

// Extends the folder set (paths ending with a separator) in place with every folder
// below its entries, in level order; drops entries that cannot be read.
void GetSubDirectories2016(Platform& platform, QStringList& folders, bool recurse);

// The names of the files directly in folder that match the wildcard pattern (without
// regard to case; "*.*" also matches names without a dot), hidden files included,
// folders excluded, in listing order. Throws Error when the folder cannot be listed.
QStringList ListFiles(const QString& folder, const QString& pattern);

// True for an existing regular file (links followed); never throws, opens nothing.
bool IsFilePresent(const QString& path) noexcept;

// True when the name holds a character below 32, from 127 to 159, or one that does not
// survive the local 8-bit encoding (it counts as "?").
bool HasUnsafeChars(const QString& name);

}  // namespace wl
