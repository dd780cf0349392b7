// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

namespace wl {

// The lines of one word file, as the bytes the file holds, indexed from 0. The lines sit
// end to end in one block, without their line ends, and one offset array of exactly
// size() + 1 entries marks where each begins (the last entry is the block's end). The
// offsets are 32-bit while the block is under 4 GiB, so a file of short lines costs
// little more than its own size. Never empty: an empty file holds one empty line. The
// block holds 16 bytes more than its lines, so a word read at any line's end stays
// inside it.
class LineArray {
public:
    class Builder;

    LineArray();
    LineArray(LineArray&&) noexcept = default;
    LineArray& operator=(LineArray&&) noexcept = default;

    // Splits bytes into lines. CR LF, LF alone and CR alone each end a line; a line end
    // at the very end adds no further line. A UTF-8 byte-order mark at the start is dropped.
    static LineArray fromBytes(QByteArrayView bytes);
    // The same, calling pause between pieces of some megabytes (it may throw to abandon
    // the split): gigabytes take seconds to split.
    static LineArray fromBytes(QByteArrayView bytes, const std::function<void()>& pause);

    qsizetype size() const { return m_size; }
    QByteArrayView at(qsizetype i) const
    {
        const std::uint64_t begin = offset(i);
        return QByteArrayView(m_data.get() + begin, static_cast<qsizetype>(offset(i + 1) - begin));
    }
    QByteArray line(qsizetype i) const { return at(i).toByteArray(); }
    // The length of the longest line, in bytes.
    qsizetype longestLine() const { return m_longest; }
    // Whether the offsets are 64-bit (a block of 4 GiB or more).
    bool wideOffsets() const { return m_wide; }
    // Starts fetching line i's bounds into the cache, for a batch run that looks a line
    // up some time after it has drawn it.
    void prefetch(qsizetype i) const
    {
        if (m_wide)
            __builtin_prefetch(offsets64() + i);
        else
            __builtin_prefetch(offsets32() + i);
    }

private:
    struct FreeDeleter {
        void operator()(void* p) const { std::free(p); }
    };
    using Block = std::unique_ptr<char, FreeDeleter>;

    const std::uint32_t* offsets32() const
    {
        return reinterpret_cast<const std::uint32_t*>(m_offsets.get());
    }
    const std::uint64_t* offsets64() const
    {
        return reinterpret_cast<const std::uint64_t*>(m_offsets.get());
    }
    std::uint64_t offset(qsizetype i) const { return m_wide ? offsets64()[i] : offsets32()[i]; }

    Block m_data;
    Block m_offsets;
    qsizetype m_size = 0;
    qsizetype m_longest = 0;
    bool m_wide = false;
};

// Counts the lines of bytes given in pieces, under the same rules as LineArray, so that
// the array can be sized exactly before it is filled.
class LineCounter {
public:
    void add(const char* bytes, qsizetype size);
    // The lines so far (at least 1, as an empty file holds one empty line).
    qsizetype lines() const;
    std::uint64_t bytes() const { return m_bytes; }
    // The bytes that are not line ends: what the lines hold (with a byte-order mark).
    std::uint64_t textBytes() const { return m_bytes - m_lineEndBytes; }

private:
    std::uint64_t m_ends = 0;
    std::uint64_t m_lineEndBytes = 0;
    std::uint64_t m_bytes = 0;
    bool m_lastWasCr = false;
    bool m_lastIsLineEnd = false;
};

// Builds a LineArray from bytes given in pieces, in order. The counts given up front
// (LineCounter's lines() and textBytes()) size both blocks exactly; bytes that turn out
// to hold more (a file that changed between its count and its reading) still come out
// right, only with a slower growth. The first piece must hold at least 3 bytes unless
// it is all there is, so that a byte-order mark is seen whole.
class LineArray::Builder {
public:
    // wide: 64-bit offsets whatever the size (for 4 GiB of text and more, and for tests).
    Builder(qsizetype expectedLines, std::uint64_t expectedTextBytes, bool wide = false);
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    void add(const char* bytes, qsizetype size);
    LineArray finish();

private:
    // Splits [p, end) with offsets of type T. A 32-bit pass stops where the text would
    // reach 4 GiB, and returns false with p and run where it stopped.
    template <class T>
    bool split(const char*& p, const char*& run, const char* end);
    void copyText(const char* from, std::uint64_t length, const char* end);
    void endLine();
    void reserveData(std::uint64_t size);
    void reserveOffsets(std::uint64_t entries);
    void widen();

    Block m_data;
    Block m_offsets;
    std::uint64_t m_dataCapacity = 0;
    std::uint64_t m_dataSize = 0;
    std::uint64_t m_offsetCapacity = 0;  // entries
    std::uint64_t m_entries = 1;         // offsets written; entry 0 is 0
    std::uint64_t m_lineStart = 0;
    std::uint64_t m_longest = 0;
    bool m_wide = false;
    bool m_first = true;
    bool m_lastWasCr = false;
    bool m_open = false;  // bytes of a line have come that no line end has closed yet
};

}  // namespace wl
