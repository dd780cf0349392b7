// SPDX-License-Identifier: MIT
#include "SentenceWriter.h"

namespace wl::cli {

SentenceWriter::SentenceWriter(const std::vector<const LineArray*>& files,
                               const CommandOptions& options)
    : m_files(files),
      m_lines(files.size()),
      m_readableEnd(files.size()),
      m_space(options.space),
      m_separators(options.space && !files.empty() ? files.size() - 1 : 0)
{
    for (std::size_t j = 0; j < files.size(); ++j) {
        const QByteArrayView last = files[j]->at(files[j]->size() - 1);
        m_readableEnd[j] = last.data() + last.size();
        m_counts.push_back(static_cast<double>(files[j]->size()));
    }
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

std::size_t SentenceWriter::trim(char* at, std::size_t length)
{
    std::size_t begin = 0;
    std::size_t end = length;
    while (begin < end && at[begin] == ' ')
        ++begin;
    while (end > begin && at[end - 1] == ' ')
        --end;
    if (begin > 0)
        std::memmove(at, at + begin, end - begin);
    return end - begin;
}

}  // namespace wl::cli
