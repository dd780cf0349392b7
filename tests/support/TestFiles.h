#pragma once

#include <QByteArray>
#include <QString>

namespace wl::test {

// Writes bytes to dir/name and returns the full path.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);
// The whole contents of a file; an empty array when it cannot be read.
QByteArray readFile(const QString& path);

}  // namespace wl::test
