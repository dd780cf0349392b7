#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <memory>

class QFile;
class QFileDevice;
class QSaveFile;

namespace wl {

// The file an export writes, opened so that a failed export never costs the user the
// file that was there before:
// - a regular file (or a new one) is written to a temporary file in the same folder
//   that replaces the target only when complete;
// - where the folder takes no new file but the file itself is writable, the file is
//   written in place, the only way to save there;
// - a target that is not a regular file (a FIFO, a device) is written directly and
//   never replaced by a file;
// - a folder or a read-only file is refused before anything is written.
// Every failure throws Error with the system's message and the path. Dropping the
// object before commit() abandons the write: the temporary file goes, the target stays.
class ExportFile {
public:
    ExportFile();
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    void open(const QString& path);

    // Bytes are gathered and handed to the system in large blocks.
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void write(const char* bytes, qsizetype size)
    {
        // Rows are short: most go straight into the block with one copy.
        if (size <= m_block.size() - m_used) {
            std::memcpy(m_block.data() + m_used, bytes, size_t(size));
            m_used += size;
            return;
        }
        writeLong(bytes, size);
    }

    // Hands everything gathered so far to the system.
    void flush();

    // Flushes, puts the bytes on disk and makes them the file at the path.
    void commit();

private:
    [[noreturn]] void fail(const QString& message) const;
    void writeLong(const char* bytes, qsizetype size);
    void put(const char* bytes, qsizetype size);

    QString m_path;
    std::unique_ptr<QSaveFile> m_safe;
    std::unique_ptr<QFile> m_direct;
    QFileDevice* m_device = nullptr;
    QByteArray m_block;
    qsizetype m_used = 0;
};

}  // namespace wl
