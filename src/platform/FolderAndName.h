// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace wl {

// A path as the file system takes it, cut at its last '/': the folder that holds the
// file, and the file's name in it.
struct FolderAndName {
    QByteArray folder;  // "." for a bare name (the current folder), "/" for one in the root
    QByteArray name;    // empty when the path ends with '/'
};

FolderAndName SplitFolderAndName(const QByteArray& path);

}  // namespace wl
