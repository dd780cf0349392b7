// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace wl {

// The memory the program can still take, in bytes: the system's available memory, or
// less where the program's control group, or a group above it, sets a lower limit (its
// page cache that can be dropped counts as room). 0 when nothing is left; -1 when nothing
// tells. root prefixes /proc and /sys, for reading a prepared tree instead.
qint64 AvailableMemoryBytes(const QString& root = QString());

}  // namespace wl
