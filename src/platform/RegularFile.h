// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <functional>

namespace wl {

inline constexpr qsizetype kNoSizeLimit = -1;

// The error for a name that is a socket: the system's own answer when it is opened
// ("No such device or address") tells the user nothing about what is wrong with it.
Error SocketRefused(const QString& shown);

// What a long read does between the pieces it reads a file in (a few megabytes at most
// apart): the window handles its events there, the batch tool looks for a stop. It may
// throw, which abandons the read; the file is closed all the same.
using ReadPause = std::function<void()>;

// The piece a long read is cut into between two pauses.
inline constexpr qsizetype kReadPauseBytes = 4 * 1024 * 1024;

// An open file descriptor, closed with the object.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Opens the regular file named by native (links followed) for reading, under the rules
// of ReadRegularFile, and fills st from the open file. Throws Error naming shown.
FileDescriptor OpenRegularFile(const QByteArray& native, const QString& shown, struct stat& st);

// Reads from offset until buffer holds capacity bytes or the file ends; the bytes read.
// A failure throws Error naming shown.
qsizetype ReadAt(const FileDescriptor& fd, char* buffer, qsizetype capacity, off_t offset,
                 const QString& shown);

// The rest of an open regular file (st is its fstat), from where it stands, under the
// size and pause rules of ReadRegularFile.
QByteArray ReadOpenFile(const FileDescriptor& fd, const struct stat& st, const QString& shown,
                        qsizetype maxBytes = kNoSizeLimit, const ReadPause& pause = {});

// The whole content of the regular file at path (links followed), as bytes. Only a
// regular file is read: the path is opened without blocking and without taking a
// controlling terminal, and the open file is refused before a byte is read when it is
// a folder, a device, a FIFO or a socket (a FIFO would block, a device never end; a
// socket is named as one). A
// file longer than maxBytes is refused too, whatever its size claims (a /proc file
// says 0). Any failure throws Error with the system's description and the path; the
// file is always closed.
QByteArray ReadRegularFile(const QString& path, qsizetype maxBytes = kNoSizeLimit);
// The same for a name given as the file system's bytes; shown is that name as the
// messages show it.
QByteArray ReadRegularFile(const QByteArray& native, const QString& shown,
                           qsizetype maxBytes = kNoSizeLimit, const ReadPause& pause = {});

}  // namespace wl
