// SPDX-License-Identifier: MIT
// The folder lookup and the state a scan read a folder in.
#include "AddFolder.h"

#include "platform/LocalText.h"
#include "sources/FolderNames.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include <ctime>

namespace wl {

// The lookup owns every descriptor it holds, and each one is closed here.
FolderLookup::~FolderLookup()
{
    for (const Held& held : m_held)
        ::close(held.fd);
}

bool FolderLookup::stat(const QString& path, struct stat& st)
{
    if (path.contains(QChar(0)))
        return false;
    // Trailing separators are removed first, so "/home/x/docs/" splits into the parent "/home/x/"
    // and the name "docs". The parent keeps its separator because held paths end with one.
    QStringView trimmed(path);
    while (trimmed.size() > 1 && trimmed.endsWith(kFolderSeparator))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(kFolderSeparator);
    const QStringView parent = trimmed.left(slash + 1);
    const QByteArray name = FileNameBytes(trimmed.mid(slash + 1).toString());
    int parentFd = -1;
    // The root trims to "/" and has no name, so it takes the full-path stat. A path that is too
    // long is also looked up whole.
    if (slash >= 0 && !name.isEmpty() && !PathTooLong(path)) {
        // The search runs newest first, because in the set's order the parent is most often the
        // folder looked up just before.
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
            if (it->path == parent) {
                parentFd = it->fd;
                break;
            }
    }
    int fd = -1;
    if (parentFd >= 0) {
        // Flags 0 follow a final link, as stat on the whole path does.
        if (::fstatat(parentFd, name.constData(), &st, 0) != 0)
            return false;
        // Only a folder can be a later entry's parent, so only folders are held.
        fd = S_ISDIR(st.st_mode)
                 ? ::openat(parentFd, name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                 : -1;
    } else {
        const QByteArray native = FileNameBytes(path);
        if (::stat(native.constData(), &st) != 0)
            return false;
        // Holding a folder costs an open and a close; it pays only where walking its
        // path again would cost more, deep down a tree.
        fd = S_ISDIR(st.st_mode) && native.size() > kHoldBeyondBytes
                 ? ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                 : -1;
    }
    if (fd >= 0) {
        // When eight are held, the oldest is closed and dropped before the new one goes in.
        if (m_held.size() == kHeld) {
            ::close(m_held.front().fd);
            m_held.erase(m_held.begin());
        }
        m_held.push_back({trimmed.toString() + kFolderSeparator, fd});
    }
    return true;
}

FolderState FolderState::of(const struct stat& st)
{
    constexpr qint64 kNs = 1000 * 1000 * 1000;
    return {st.st_dev, st.st_ino, qint64(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec};
}

bool FolderState::changedWithin(qint64 ns) const
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000 * 1000 * 1000 + now.tv_nsec;
    // The later of the two changes counts. With ns at kTrustAfterNs, a folder changed 30 ms ago
    // gives true.
    return nowNs - std::max(modifiedNs, changedNs) < ns;
}

}  // namespace wl
