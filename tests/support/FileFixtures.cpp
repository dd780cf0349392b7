// SPDX-License-Identifier: MIT
#include "FileFixtures.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>

namespace wl::test {

// Fixtures that make file operations fail as they would for real users. FullDisk first tries to
// mount a 128k tmpfs over the folder; arm() turns to a process file-size limit only when that
// mount failed, and the destructor disarms before it detaches any mount. AsOrdinaryUser changes
// effective ids only when it starts as root, dropping groups, then group, then user, and undoes
// this in the opposite order. MakeDeepFolder builds its path one level at a time through directory
// descriptors.
FullDisk::FullDisk(const QString& folder) : m_folder(folder)
{
    QDir().mkpath(folder);
    m_mounted =
        ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=128k") == 0;
}

FullDisk::~FullDisk()
{
    disarm();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void FullDisk::arm()
{
    if (m_mounted)
        return;
    // Without ignoring SIGXFSZ, a write past the limit would kill the test process instead of
    // returning an error.
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit limit = m_saved;
    limit.rlim_cur = 100000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    m_armed = true;
}

void FullDisk::disarm()
{
    if (m_armed)
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
    m_armed = false;
}

AsOrdinaryUser::AsOrdinaryUser(uid_t uid, gid_t gid, std::vector<gid_t> groups)
    : m_wasRoot(::geteuid() == 0)
{
    if (!m_wasRoot)
        return;
    // Groups and group id must change while still root, since after seteuid the process may no
    // longer be allowed to change them.
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setegid(gid) != 0 ||
        ::seteuid(uid) != 0)
        qFatal("cannot drop to an ordinary user");
}

AsOrdinaryUser::~AsOrdinaryUser()
{
    // The user id returns to 0 first, as only then may the group id and groups change; the groups
    // come back empty, not as they were before.
    if (m_wasRoot && (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(0, nullptr) != 0))
        qFatal("cannot return to root");
}

QString MakeDeepFolder(const QString& under, int length)
{
    QByteArray path = QFile::encodeName(under);
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && path.size() < length) {
        // Each level takes a '/' and at least one byte; the last level is never left
        // with room for a '/' alone.
        const int room = length - int(path.size()) - 1;
        int part = std::min(200, room);
        // For length 4096 and a path of 3894 bytes, room is 201 and part drops from 200 to 199,
        // giving 4094; the next level then adds "/d" for exactly 4096, where part 200 would have
        // left room 0 and an empty name.
        if (room - part == 1)
            --part;
        const QByteArray name(part, 'd');
        int next = -1;
        if (::mkdirat(fd, name.constData(), 0755) == 0)
            next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += '/' + name;
    }
    if (fd < 0 || path.size() != length)
        qFatal("cannot make a folder of %d bytes under %s", length, qPrintable(under));
    ::close(fd);
    return QFile::decodeName(path);
}

}  // namespace wl::test
