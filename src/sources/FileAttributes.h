// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <sys/types.h>

namespace wl {

// The attribute flags that the import's rules are written in. Linux has no such flags,
// so they are derived: directory and archive (every regular file) from the file type
// after following links, read-only from the owner's write bit, hidden from a leading
// "." in the name, reparse point from a symbolic link; system is never set.
enum FileAttribute : int {
    kAttrReadOnly = 1,
    kAttrHidden = 2,
    kAttrSystem = 4,
    kAttrDirectory = 16,
    kAttrArchive = 32,
    kAttrReparsePoint = 1024,
};

// Folders with exactly these values are neither listed nor descended into.
inline constexpr int kAttrHiddenSystemFolder = kAttrDirectory | kAttrSystem | kAttrHidden;
inline constexpr int kAttrHiddenSystemLink = kAttrHiddenSystemFolder | kAttrReparsePoint;
// Files with exactly this value are not imported from a folder.
inline constexpr int kAttrArchiveHidden = kAttrArchive | kAttrHidden;

// The outcome of reading a path's attributes: the value, or the errno of the failure.
struct AttributeRead {
    int value = 0;
    int error = 0;
    bool ok() const { return error == 0; }
};

// The attribute value of a file of the given mode (after following links), reached
// through a symbolic link or not, with a hidden name or not.
int AttributesOf(mode_t targetMode, bool link, bool hiddenName) noexcept;

// Reads the attribute value of path (trailing separators ignored, so a link to a folder
// is seen as the link). Never throws.
AttributeRead ReadAttributes(const QString& path) noexcept;

}  // namespace wl
