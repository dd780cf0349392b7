// SPDX-License-Identifier: MIT
#include "LinkChain.h"

#include "FolderAndName.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace wl {

namespace {

// As many links as the system follows when it opens a path.
constexpr int kMaxLinks = 40;

// path with its folder written as the real folder, so that what is prepended to the
// next relative target stays short whatever the chain passed through.
QByteArray inRealFolder(const QByteArray& path)
{
    const FolderAndName parts = SplitFolderAndName(path);
    char* real = ::realpath(parts.folder.constData(), nullptr);
    if (real == nullptr)
        return path;  // a folder that cannot be resolved: opening the name will say why
    QByteArray out(real);
    std::free(real);
    if (!out.endsWith('/'))
        out += '/';
    return out + parts.name;
}

}  // namespace

LinkChainEnd FollowLinkChain(QByteArray path, bool (*stopAt)(const QByteArray&))
{
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        if (stopAt != nullptr && stopAt(path))
            return {path, 0, true, hops};
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {inRealFolder(path), 0, false, hops};
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, Qt::Uninitialized);
        for (;;) {
            const ssize_t length =
                ::readlink(path.constData(), target.data(), size_t(target.size()));
            if (length < 0)
                return {path, errno, false, hops};
            if (length < target.size()) {
                target.truncate(length);
                break;
            }
            target.resize(target.size() * 2);  // the link grew since lstat
        }
        if (target.isEmpty())
            return {path, ENOENT, false, hops};
        if (!target.startsWith('/')) {
            const QByteArray here = inRealFolder(path);
            target.prepend(here.left(here.lastIndexOf('/') + 1));
        }
        path = target;
    }
    return {path, ELOOP, false, kMaxLinks};
}

}  // namespace wl
