// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QString>

namespace wl {

// Collapses doubled separators in a path composed from a folder and a name.
// With '\\': a leading run of separators becomes exactly two (a network path); with '/':
// exactly one. After it, every non-overlapping pair of separators becomes one, in a
// single left-to-right pass (so three become two). Nothing else changes.
QString NormalisePath(const QString& path, QChar separator = QDir::separator());

}  // namespace wl
