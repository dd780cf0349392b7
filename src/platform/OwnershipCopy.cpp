// SPDX-License-Identifier: MIT
#include "OwnershipCopy.h"

#include <QList>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>

namespace wl {

namespace {

// The names of a file's extended attributes; false when they cannot be listed.
bool attributeNames(const QByteArray& path, int fd, QList<QByteArray>& names)
{
    names.clear();
    for (int tries = 0; tries < 3; ++tries) {
        ssize_t size =
            fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;  // a file system without them: nothing to keep
        QByteArray list(size, Qt::Uninitialized);
        size = fd >= 0 ? ::flistxattr(fd, list.data(), std::size_t(list.size()))
                       : ::listxattr(path.constData(), list.data(), std::size_t(list.size()));
        if (size < 0 && errno == ERANGE)
            continue;  // one was added meanwhile
        if (size < 0)
            return false;
        list.truncate(size);
        for (const QByteArray& name : list.split('\0'))
            if (!name.isEmpty())
                names.append(name);
        return true;
    }
    return false;
}

// Gives the new file exactly the extended attributes of the target (an access control
// list, a label): one the new file inherited from its folder (a default access control
// list) and the target lacks would widen its access. False when that cannot be done.
bool copyExtendedAttributes(const QByteArray& from, int to)
{
    QList<QByteArray> wanted;
    QList<QByteArray> present;
    if (!attributeNames(from, -1, wanted) || !attributeNames(QByteArray(), to, present))
        return false;
    for (const QByteArray& name : present)
        if (!wanted.contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    for (const QByteArray& name : wanted) {
        const ssize_t length = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            return false;
        QByteArray value(length, Qt::Uninitialized);
        const ssize_t got =
            ::getxattr(from.constData(), name.constData(), value.data(), std::size_t(length));
        if (got < 0)
            return false;
        value.truncate(got);
        // A label the new file already carries needs no permission to keep.
        QByteArray current(got + 1, Qt::Uninitialized);
        const ssize_t has =
            ::fgetxattr(to, name.constData(), current.data(), std::size_t(current.size()));
        if (has == got && current.left(has) == value)
            continue;
        if (::fsetxattr(to, name.constData(), value.constData(), std::size_t(got), 0) != 0)
            return false;
    }
    return true;
}

}  // namespace

bool CopyOwnership(int to, const struct stat& target, const QByteArray& targetPath)
{
    struct stat own {};
    if (::fstat(to, &own) != 0)
        return false;
    // Only root, or a member of the target's group keeping its own file, can hand the
    // new file the target's owner and group; anyone else writes in place.
    if ((own.st_uid != target.st_uid || own.st_gid != target.st_gid) &&
        ::fchown(to, target.st_uid, target.st_gid) != 0)
        return false;
    // An access control list lives in an extended attribute: a new file without it
    // would take away a named user's access and, its mask becoming the group's bits,
    // give the group access it never had.
    if (!copyExtendedAttributes(targetPath, to))
        return false;
    // After fchown, which clears the set-id bits.
    if (::fchmod(to, target.st_mode & 07777) != 0 || ::fstat(to, &own) != 0)
        return false;
    return (own.st_mode & 07777) == (target.st_mode & 07777) && own.st_uid == target.st_uid &&
           own.st_gid == target.st_gid;
}

}  // namespace wl
