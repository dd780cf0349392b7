// SPDX-License-Identifier: MIT
#pragma once
// Small rules for folder paths and names that the folder scan, the file listing and the
// folder lookup share.

#include <QByteArray>
#include <QDir>
#include <QString>

namespace wl {

inline const QChar kFolderSeparator = QDir::separator();

// The folder's path with its separator, as the file system takes it.
QByteArray FolderBytes(const QString& folder);

// True for a path the file system would refuse as too long (see kPathLimit).
bool PathTooLong(const QString& path);

// Name order, without regard to case first, as a Windows file system lists a folder.
bool NameOrderLess(const QString& a, const QString& b);

}  // namespace wl
