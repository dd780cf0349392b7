// SPDX-License-Identifier: MIT
#include "SentenceWriter.h"

namespace wl::cli {

SentenceWriter::SentenceWriter(const std::vector<const LineArray*>& files,
                               const CommandOptions& options)
    : m_join(files, options.space)
{
    for (const LineArray* file : files)
        m_counts.push_back(static_cast<double>(file->size()));
    // A row's end, and with --double-space the empty row after it: text rows end with
    // CR LF or LF; csv rows have no end of their own, each but the first starts with a comma.
    const bool csv = options.format == OutputFormat::Csv;
    const QByteArrayView end = csv ? "" : options.lf ? "\n" : "\r\n";
    const QByteArrayView spacer = csv ? QByteArrayView(",") : end;
    std::memcpy(m_tail, end.data(), static_cast<std::size_t>(end.size()));
    m_tailLength = static_cast<std::size_t>(end.size());
    if (options.doubleSpace) {
        std::memcpy(m_tail + m_tailLength, spacer.data(), static_cast<std::size_t>(spacer.size()));
        m_tailLength += static_cast<std::size_t>(spacer.size());
    }
    m_leadAfterFirst = csv ? 1 : 0;
}

}  // namespace wl::cli
