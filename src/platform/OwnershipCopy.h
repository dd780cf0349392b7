// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

struct stat;

namespace wl {

// Gives the open file `to` the owner, group and mode of the file `target` describes, and
// exactly the extended attributes of the file at `targetPath` (an access control list, a
// label). False when any of that cannot be done: a file that would stand in for the
// target must then not be made, since it would give or take away access.
bool CopyOwnership(int to, const struct stat& target, const QByteArray& targetPath);

}  // namespace wl
