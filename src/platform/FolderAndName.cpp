// SPDX-License-Identifier: MIT
#include "FolderAndName.h"

namespace wl {

FolderAndName SplitFolderAndName(const QByteArray& path)
{
    // For example, "a/b" gives "a" and "b", "/x" gives "/" and "x", and "x" gives "." and "x".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray("."), path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

}  // namespace wl
