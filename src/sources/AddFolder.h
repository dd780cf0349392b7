// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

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

// A file that a folder scan found: a regular file, or a link to one.
struct ScannedFile {
    QString name;
    bool archiveHidden = false;  // its attributes are exactly archive + hidden
};

// One folder of a scanned set. When the scan could read it, the files in it (in name
// order) come from that same reading; otherwise the listing reads the folder itself.
// Which folder a scan read and in what state: the folder, and when its entries and its
// own attributes last changed. A listing compares it with the folder at the path.
struct FolderState {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static FolderState of(const struct stat& st);
    // True when the folder changed less than ns before now.
    bool changedWithin(qint64 ns) const;
    friend bool operator==(const FolderState&, const FolderState&) = default;
};

// A folder changed this recently before it was read is read again when it is listed.
inline constexpr qint64 kTrustAfterNs = 50 * 1000 * 1000;

struct ScannedFolder {
    QString path;  // ends with a separator
    bool listed = false;
    std::vector<ScannedFile> files;
    FolderState state;
    bool start = false;  // one of the folders the scan was given
};

// Looks folders of a set up in the set's order, each relative to its parent folder when
// that was looked up a moment before: in a deep tree, stat on a folder's whole path walks
// every folder above it again. The answers are those of stat on the path.
class FolderLookup {
public:
    FolderLookup() = default;
    ~FolderLookup();
    FolderLookup(const FolderLookup&) = delete;
    FolderLookup& operator=(const FolderLookup&) = delete;

    // stat of the folder path (ending with a separator); false when it fails.
    bool stat(const QString& path, struct stat& st);

private:
    struct Held {
        QString path;
        int fd;
    };
    static constexpr std::size_t kHeld = 8;
    static constexpr qsizetype kHoldBeyondBytes = 256;
    std::vector<Held> m_held;  // the folders looked up last, oldest first
};

// GetSubDirectories2016 with the files of every folder read on the way: each folder is
// read once, subfolders are opened relative to their parent, and every folder found is
// tested once, so a tree costs in proportion to its folders, not to their depth.
std::vector<ScannedFolder> ScanFolders(Platform& platform, const QStringList& folders,
                                       bool recurse);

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
// The same with the pattern already case-folded, for matching many names.
bool WildcardMatchFolded(const QString& foldedPattern, const QString& name);

}  // namespace wl
