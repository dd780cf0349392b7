#pragma once

#include <QString>
#include <QStringList>

namespace wl {

class Platform;

// The folder import's module: the folder browser, the recursive folder scan and the
// file listing, shared by "Add All Files In Folder", drops and the sample files.

// Where the scan's own error boxes say they come from.
inline constexpr const char* kScanLocation =
    "in Morvath2021/08/31.AddFolder.GetSubDirectories2016 ";

// The longest path the file system takes, in bytes of its encoded form.
inline constexpr int kPathLimit = 4096;

// The folder browser: the chosen folder (a root with its separator, any other folder
// without one), or the empty text when cancelled.
QString BrowseForFolder(Platform& platform, const QString& title, const QString& initialFolder);

// Extends the folder set (paths ending with a separator) in place with every folder
// below its entries, in level order; drops entries that cannot be read. A folder reached
// a second time (a link back to an ancestor, or to a folder already found) is neither
// added nor descended again.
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

// The file-name match: "*" any run of characters, "?" any one character, letter case
// ignored, and a pattern ending in ".*" also matches a name without that dot.
bool WildcardMatch(const QString& pattern, const QString& name);

}  // namespace wl
