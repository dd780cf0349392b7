#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace wl {

// The lines of one word file, as the bytes the file holds, indexed from 0. Kept as one
// block with line bounds, so a file of a million lines costs one allocation and an
// index, not a million strings. Never empty: an empty file holds one empty line.
class LineArray {
public:
    LineArray();

    // Splits bytes into lines. CR LF, LF alone and CR alone each end a line; a line end
    // at the very end adds no further line. A UTF-8 byte-order mark at the start is dropped.
    static LineArray fromBytes(QByteArray bytes);

    qsizetype size() const { return static_cast<qsizetype>(m_starts.size()); }
    QByteArrayView at(qsizetype i) const
    {
        return QByteArrayView(m_data.constData() + m_starts[i], m_lengths[i]);
    }
    QByteArray line(qsizetype i) const { return at(i).toByteArray(); }
    // The length of the longest line, in bytes.
    qsizetype longestLine() const;
    // Starts fetching line i's bounds into the cache, for a batch run that looks a line
    // up some time after it has drawn it.
    void prefetch(qsizetype i) const
    {
        __builtin_prefetch(m_starts.data() + i);
        __builtin_prefetch(m_lengths.data() + i);
    }

private:
    QByteArray m_data;
    std::vector<qsizetype> m_starts;
    std::vector<qsizetype> m_lengths;
};

}  // namespace wl
