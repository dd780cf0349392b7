// SPDX-License-Identifier: MIT
#pragma once
// The descriptor wrappers of the folder scan and the file listing: each closes what it
// holds on every way out, exceptions included.

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace wl {

// A directory stream.
class DirStream {
public:
    explicit DirStream(const QByteArray& path) : m_dir(::opendir(path.constData())) {}
    // Takes over the descriptor, also when it cannot be read as a folder.
    explicit DirStream(int fd) : m_dir(fd >= 0 ? ::fdopendir(fd) : nullptr)
    {
        if (!m_dir && fd >= 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
        }
    }
    ~DirStream()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    // The next entry, or nullptr at the end or on failure (errno tells which).
    dirent* next()
    {
        errno = 0;
        return ::readdir(m_dir);
    }

private:
    DIR* m_dir;
};

// A descriptor.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int descriptor) : fd(descriptor) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// An open folder whose subfolders are still to be examined: they are opened relative
// to it, so a deep chain costs one step per level instead of a walk of the whole path.
// Only so many are held at once; past that, folders are opened by their full path.
class HeldFolder {
public:
    static std::shared_ptr<HeldFolder> hold(int fd)
    {
        if (s_held >= maxHeld())
            return nullptr;
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        return copy < 0 ? nullptr : std::shared_ptr<HeldFolder>(new HeldFolder(copy));
    }
    ~HeldFolder()
    {
        ::close(m_fd);
        --s_held;
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    int fd() const { return m_fd; }

private:
    explicit HeldFolder(int fd) : m_fd(fd) { ++s_held; }
    // A few at most, and an eighth of the descriptors the process may open: the rest of
    // the program (handlers run by the pump among them) must still be able to open files.
    static int maxHeld()
    {
        struct rlimit files {};
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
            return kMaxHeld;
        return static_cast<int>(std::min<rlim_t>(kMaxHeld, files.rlim_cur / 8));
    }
    static constexpr int kMaxHeld = 128;
    static inline int s_held = 0;
    int m_fd;
};

}  // namespace wl
