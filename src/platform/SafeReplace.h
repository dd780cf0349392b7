// SPDX-License-Identifier: MIT
#pragma once

#include "platform/PageBlock.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>

#include <sys/types.h>

struct stat;

namespace wl {

// Writes a file so that a failed or stopped write never costs the user the file that
// was there before, the way careful editors save:
// - a regular file, or a new one, is written to an unnamed temporary file in the same
//   folder (a named one where the file system has none) that takes the target's owner,
//   group and mode and is renamed over the target only at commit();
// - where a replacement could not keep the owner, group or mode, where the target has
//   several names (hard links), or where the folder takes no new file but the file is
//   writable, the file is written in place: the new bytes are gathered in an unnamed
//   temporary file, the target is locked against other writers, room for the bytes is
//   reserved on the disk (and, on a copy-on-write disk, found free), and only then is
//   the old file overwritten;
// - a FIFO, a device, or an open descriptor named as /dev/stdout, /dev/fd/N or
//   /proc/self/fd/N is written directly and never replaced by a file (writing to a
//   descriptor keeps its position and append mode); a regular file named through
//   /proc (/proc/self/cwd/...) is a regular file like any other;
// - a symbolic link is followed: the file it points at is replaced, the link stays;
// - a replacement keeps the target's extended attributes (an access control list); one
//   that cannot is not made, and the file is written in place;
// - a folder, a read-only file (owner's write bit clear, for root as for a user) and a
//   loop of links are refused before anything is written.
// Every failure throws Error with the system's message and the name. Dropping the
// object before commit() abandons the write: the target stays as it was.
class SafeReplace {
public:
    enum class Mode { None, Replace, InPlace, Direct };

    SafeReplace();
    ~SafeReplace();
    SafeReplace(const SafeReplace&) = delete;
    SafeReplace& operator=(const SafeReplace&) = delete;

    // path: the name as the file system takes it, byte for byte; shown: the same name
    // as messages show it.
    void open(const QByteArray& path, const QString& shown);
    // A name typed or picked in the window: its local 8-bit form is the file's name.
    void open(const QString& path);
    // Writes to a descriptor the caller keeps open (standard output).
    void openDescriptor(int fd, const QString& shown);

    // Asked while a write waits and before the target is touched at commit(); when it
    // answers true the write is abandoned with Error "Interrupted".
    void setStopCheck(bool (*stopRequested)()) { m_stopRequested = stopRequested; }
    // Whether commit() forces the new bytes, and the folder's new name, to the disk
    // before it returns (the default). Without, a power cut within the system's own
    // write-back delay may lose the new contents; the old file is still replaced whole
    // or not at all, as far as every running program can see. For small files written
    // very often (the settings, at every keystroke), where the flush is most of the cost.
    void setSync(bool sync) { m_sync = sync; }
    // The mode a file made new gets before the umask (0666, as a shell makes one);
    // an existing file keeps its own.
    void setNewFileMode(mode_t mode) { m_newFileMode = mode; }
    // How long an in-place write waits for another writer's lock on the file before it
    // gives up (a minute by default): a write made at every keystroke cannot hold the
    // window that long.
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }
    // Whether the last failure was that wait running out: another program still holds
    // the file, and a later try may succeed.
    bool lockWaitRanOut() const { return m_lockWaitRanOut; }

    // Told the name of a named temporary file while one exists, and nullptr once it
    // is gone, so that a signal handler can remove it.
    static void setTemporaryFileHook(void (*hook)(const char* path));

    // Bytes are gathered and handed to the system in large blocks.
    void write(const char* bytes, std::size_t size)
    {
        if (size <= m_block.size() - m_used) {
            if (size != 0)
                std::memcpy(m_block.data() + m_used, bytes, size);
            m_used += size;
            return;
        }
        writeLong(bytes, size);
    }
    void write(const QByteArray& bytes) { write(bytes.constData(), std::size_t(bytes.size())); }
    // Hands bytes to the system as they stand, after those gathered so far: for bytes
    // that already come in large pieces, which copying would only pass through the cache
    // once more.
    void writeWhole(const char* bytes, std::size_t size)
    {
        flush();
        writeAll(bytes, size);
    }
    void put(char c)
    {
        if (m_used == m_block.size())
            flush();
        m_block[m_used++] = c;
    }

    // For a writer that makes its bytes in place: room for size bytes after those
    // gathered so far. Nothing counts as written until advance(); what the writer put
    // beyond that is overwritten by the next bytes. A room larger than the block
    // enlarges the block, so a single long row can still be made in one piece.
    char* room(std::size_t size)
    {
        if (size > m_block.size() - m_used)
            makeRoom(size);
        return m_block.data() + m_used;
    }
    // Counts size bytes of the last room() as written.
    void advance(std::size_t size) { m_used += size; }

    // Hands everything gathered so far on (to the system, or to the gathered bytes of
    // an in-place write).
    void flush();
    // Flushes, puts the bytes on disk and makes them the file at the path.
    void commit();
    // Gives up the write: the temporary file goes, the target stays as it was.
    void abandon();

    Mode mode() const { return m_mode; }
    const QString& shownName() const { return m_shown; }

private:
    // One large page (see PageBlock).
    static constexpr std::size_t kBlockSize = PageBlock::kLargePage;
    // What a failure of an in-place write before the target is touched adds to its message.
    static constexpr const char* kUnchanged = "the existing file was left as it was";
    // ... and of one after the overwriting began.
    static constexpr const char* kDamaged = "the existing file may be partly overwritten";

    [[noreturn]] void fail(int err, const char* note = nullptr);
    void openFolder();
    void closeFolder();
    void dropTemporary();
    QByteArray reachableName(const QByteArray& name) const;
    void writeLong(const char* bytes, std::size_t size);
    void makeRoom(std::size_t size);
    void writeAll(const char* bytes, std::size_t size);
    bool makeTemporary(mode_t mode);
    // Gives the new file the target's owner, group, mode and extended attributes.
    bool keepOwnership(const struct stat& target);
    void openInPlace();
    void openDirect(const struct stat& target);
    void commitReplace();
    void lockInPlace();
    void reserveInPlace(off_t size);
    void takeBlock();
    void commitInPlace();
    void checkStop();

    Mode m_mode = Mode::None;
    QString m_shown;
    QByteArray m_folder;  // the folder of the file to replace, links followed
    QByteArray m_base;    // the file's name in the folder
    QByteArray m_named;   // the named temporary file's name in the folder, when the file
                          // system has no unnamed one
    int m_dir = -1;       // the folder, open: every name is taken relative to it
    int m_fd = -1;
    bool m_ownsFd = true;
    bool m_existed = false;
    PageBlock m_block;
    std::size_t m_used = 0;
    int m_spool = -1;  // the bytes of an in-place write, until commit
    bool (*m_stopRequested)() = nullptr;
    bool m_sync = true;
    mode_t m_newFileMode = 0666;
    int m_lockWaitMs = 60000;
    bool m_lockWaitRanOut = false;
};

}  // namespace wl
