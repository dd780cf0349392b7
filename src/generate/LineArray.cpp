#include "LineArray.h"

#include <algorithm>
#include <cstring>

namespace wl {

LineArray::LineArray() : m_starts{0}, m_lengths{0} {}

LineArray LineArray::fromBytes(QByteArray bytes)
{
    LineArray lines;
    lines.m_starts.clear();
    lines.m_lengths.clear();
    lines.m_data = std::move(bytes);

    const char* data = lines.m_data.constData();
    const qsizetype size = lines.m_data.size();
    qsizetype pos = 0;
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        pos = 3;

    while (pos < size) {
        const qsizetype start = pos;
        // Find the next CR or LF; memchr on both is far faster than a byte loop.
        const void* lf = std::memchr(data + pos, '\n', static_cast<size_t>(size - pos));
        qsizetype end = lf ? static_cast<const char*>(lf) - data : size;
        const void* cr = std::memchr(data + pos, '\r', static_cast<size_t>(end - pos));
        if (cr)
            end = static_cast<const char*>(cr) - data;
        lines.m_starts.push_back(start);
        lines.m_lengths.push_back(end - start);
        pos = end;
        if (pos < size) {
            if (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n')
                pos += 2;
            else
                pos += 1;
        }
    }
    if (lines.m_starts.empty()) {
        lines.m_starts.push_back(0);
        lines.m_lengths.push_back(0);
    }
    return lines;
}

qsizetype LineArray::longestLine() const
{
    qsizetype longest = 0;
    for (const qsizetype length : m_lengths)
        longest = std::max(longest, length);
    return longest;
}

}  // namespace wl
