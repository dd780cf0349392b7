// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace wl {

// True when the file system can report the last-modified time of path: an existing
// file or folder. Never throws.
bool FileExists(const QString& path) noexcept;

// True when path's attributes can be read and include the directory attribute.
// Never throws.
bool IsFolder(const QString& path) noexcept;

// The folder of the program's executable, without a trailing separator.
QString ProgramFolder();

// ProgramFolder() + the native separator + name: the files the program keeps beside itself.
QString ProgramFile(const QString& name);

}  // namespace wl
