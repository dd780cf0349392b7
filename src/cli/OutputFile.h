#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>
#include <memory>

namespace wl::cli {

// Where the rows go: standard output, or a file that is written under a temporary name
// in the same folder and renamed over the target only when the run has finished, so an
// existing file is never left half-replaced. Rows are gathered in one large buffer and
// written in big blocks; nothing is flushed per row.
class OutputFile {
public:
    // An empty path or "-" means standard output. A path that names a device or a FIFO
    // is written directly: renaming over /dev/null would replace the device. Throws
    // Error when the target cannot be written.
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // data may be null when size is 0 (an empty row).
    void write(const char* data, std::size_t size)
    {
        if (size == 0)
            return;
        if (size <= kBufferSize - m_used) {
            std::memcpy(m_buffer.get() + m_used, data, size);
            m_used += size;
        } else {
            writeLarge(data, size);
        }
    }
    void put(char c)
    {
        if (m_used == kBufferSize)
            flush();
        m_buffer[m_used++] = c;
    }

    // Writes what is buffered; for a file, syncs it and renames it into place.
    void commit();
    // Removes the temporary file (when there is one); the target stays as it was.
    void discard();

    // The name used in messages: the path, or "standard output".
    const QString& name() const { return m_name; }
    // The temporary file's path while one exists (tests and messages).
    QString temporaryPath() const;

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    void flush();
    void writeLarge(const char* data, std::size_t size);
    void writeAll(const char* data, std::size_t size);
    [[noreturn]] void fail(int err) const;

    int m_fd = -1;
    bool m_ownsFd = false;
    QString m_name;
    QByteArray m_target;     // native path of the file to replace
    QByteArray m_temporary;  // native path of the temporary file; empty when none
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};

}  // namespace wl::cli
