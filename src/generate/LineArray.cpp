// SPDX-License-Identifier: MIT
#include "LineArray.h"

#include "platform/LocalText.h"
#include "platform/MemoryPolicy.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wl {

namespace {

constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
// Room after the data for one 16-byte copy of a short line in a single move.
constexpr std::uint64_t kCopySlack = 16;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Which of 64 bytes are CR and which are LF, one bit a byte.
struct EndBits {
    std::uint64_t cr;
    std::uint64_t lf;
};

EndBits endBits(const char* p)
{
    EndBits bits{0, 0};
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto crMask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const auto lfMask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        bits.cr |= std::uint64_t(crMask) << (16 * k);
        bits.lf |= std::uint64_t(lfMask) << (16 * k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        bits.cr |= std::uint64_t(p[k] == '\r') << k;
        bits.lf |= std::uint64_t(p[k] == '\n') << k;
    }
#endif
    return bits;
}

// The bytes that end a line: every CR, and every LF that does not follow a CR (the LF
// of a CR LF belongs to the CR's line end).
std::uint64_t lineEndBits(EndBits bits, bool lastWasCr)
{
    return bits.cr | (bits.lf & ~((bits.cr << 1) | std::uint64_t(lastWasCr)));
}

// Bits set in x, without the processor's own instruction (not in the x86-64 baseline,
// where the compiler would call a slow library routine instead).
inline int countBits(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

void* reallocate(void* p, std::uint64_t bytes, bool populate = false)
{
    void* q = std::realloc(p, static_cast<std::size_t>(std::max<std::uint64_t>(bytes, 1)));
    if (!q)
        throw std::bad_alloc();
    // Large pages and pages up front as the program's memory policy says: a block of
    // some megabytes is filled once from end to end, and one of a size known to be
    // exact (`populate`) is filled whole.
    memory::AdviseAllocated(q, static_cast<std::size_t>(bytes), populate);
    return q;
}

}  // namespace

LineArray::LineArray()
    : m_data(static_cast<char*>(reallocate(nullptr, kCopySlack))),
      m_offsets(static_cast<char*>(std::calloc(2, sizeof(std::uint32_t)))),
      m_size(1)
{
    if (!m_offsets)
        throw std::bad_alloc();
}

LineArray LineArray::fromBytes(QByteArrayView bytes)
{
    LineCounter counter;
    counter.add(bytes.data(), bytes.size());
    Builder builder(counter.lines(), counter.textBytes());
    builder.add(bytes.data(), bytes.size());
    return builder.finish();
}

LineArray LineArray::fromBytes(QByteArrayView bytes, const std::function<void()>& pause)
{
    if (!pause)
        return fromBytes(bytes);
    constexpr qsizetype kPiece = 4 * 1024 * 1024;
    const auto inPieces = [&](auto&& take) {
        for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
            pause();
            take(bytes.data() + at, std::min(kPiece, bytes.size() - at));
        }
    };
    LineCounter counter;
    inPieces([&](const char* p, qsizetype n) { counter.add(p, n); });
    Builder builder(counter.lines(), counter.textBytes());
    inPieces([&](const char* p, qsizetype n) { builder.add(p, n); });
    return builder.finish();
}

void LineCounter::add(const char* bytes, qsizetype size)
{
    if (size <= 0)
        return;
    qsizetype i = 0;
    for (; i + 64 <= size; i += 64) {
        const EndBits bits = endBits(bytes + i);
        m_ends += static_cast<std::uint64_t>(countBits(lineEndBits(bits, m_lastWasCr)));
        m_lineEndBytes += static_cast<std::uint64_t>(countBits(bits.cr | bits.lf));
        m_lastWasCr = (bits.cr >> 63) != 0;
    }
    for (; i < size; ++i) {
        const char c = bytes[i];
        if (c == '\r' || (c == '\n' && !m_lastWasCr))
            ++m_ends;
        m_lineEndBytes += isLineEnd(c) ? 1 : 0;
        m_lastWasCr = c == '\r';
    }
    m_bytes += static_cast<std::uint64_t>(size);
    m_lastIsLineEnd = isLineEnd(bytes[size - 1]);
}

qsizetype LineCounter::lines() const
{
    const std::uint64_t open = m_bytes > 0 && !m_lastIsLineEnd ? 1 : 0;
    return static_cast<qsizetype>(std::max<std::uint64_t>(m_ends + open, 1));
}

LineArray::Builder::Builder(qsizetype expectedLines, std::uint64_t expectedTextBytes, bool wide)
    : m_wide(wide || expectedTextBytes > kMax32)
{
    reserveData(expectedTextBytes + kCopySlack);
    reserveOffsets(static_cast<std::uint64_t>(std::max<qsizetype>(expectedLines, 1)) + 1);
    if (m_wide)
        reinterpret_cast<std::uint64_t*>(m_offsets.get())[0] = 0;
    else
        reinterpret_cast<std::uint32_t*>(m_offsets.get())[0] = 0;
}

void LineArray::Builder::reserveData(std::uint64_t size)
{
    if (size <= m_dataCapacity)
        return;
    const std::uint64_t capacity =
        m_dataCapacity == 0 ? size : std::max(size, m_dataCapacity + m_dataCapacity / 2);
    m_data.reset(static_cast<char*>(reallocate(m_data.release(), capacity, m_dataCapacity == 0)));
    m_dataCapacity = capacity;
}

void LineArray::Builder::reserveOffsets(std::uint64_t entries)
{
    if (entries <= m_offsetCapacity)
        return;
    const std::uint64_t capacity = m_offsetCapacity == 0
                                       ? entries
                                       : std::max(entries, m_offsetCapacity + m_offsetCapacity / 2);
    const std::uint64_t width = m_wide ? sizeof(std::uint64_t) : sizeof(std::uint32_t);
    m_offsets.reset(static_cast<char*>(
        reallocate(m_offsets.release(), capacity * width, m_offsetCapacity == 0)));
    m_offsetCapacity = capacity;
}

void LineArray::Builder::widen()
{
    Block wide(static_cast<char*>(reallocate(nullptr, m_offsetCapacity * sizeof(std::uint64_t))));
    const auto* from = reinterpret_cast<const std::uint32_t*>(m_offsets.get());
    std::copy(from, from + m_entries, reinterpret_cast<std::uint64_t*>(wide.get()));
    m_offsets = std::move(wide);
    m_wide = true;
}

void LineArray::Builder::copyText(const char* from, std::uint64_t length, const char* end)
{
    reserveData(m_dataSize + length + kCopySlack);
    if (length <= 16 && end - from >= 16)
        std::memcpy(m_data.get() + m_dataSize, from, 16);
    else if (length > 0)
        std::memcpy(m_data.get() + m_dataSize, from, static_cast<std::size_t>(length));
    m_dataSize += length;
}

void LineArray::Builder::endLine()
{
    m_longest = std::max(m_longest, m_dataSize - m_lineStart);
    reserveOffsets(m_entries + 1);
    if (!m_wide && m_dataSize > kMax32)
        widen();
    if (m_wide)
        reinterpret_cast<std::uint64_t*>(m_offsets.get())[m_entries] = m_dataSize;
    else
        reinterpret_cast<std::uint32_t*>(m_offsets.get())[m_entries] =
            static_cast<std::uint32_t>(m_dataSize);
    ++m_entries;
    m_lineStart = m_dataSize;
}

template <class T>
bool LineArray::Builder::split(const char*& p, const char*& run, const char* const end)
{
    // One function of about eighty lines, on purpose: it is the loop every byte of a word
    // file goes through, and its state stays in the locals below, which helpers would have
    // to take by reference.
    // The state lives in locals for the loop: through the members, every store of a
    // line's bytes would make the compiler reload them all.
    char* data = m_data.get();
    T* offsets = reinterpret_cast<T*>(m_offsets.get());
    std::uint64_t out = m_dataSize;
    std::uint64_t entries = m_entries;
    std::uint64_t lineStart = m_lineStart;
    std::uint64_t longest = m_longest;
    bool lastWasCr = m_lastWasCr;
    const auto save = [&] {
        m_dataSize = out;
        m_entries = entries;
        m_lineStart = lineStart;
        m_longest = longest;
        m_lastWasCr = lastWasCr;
    };

    for (; end - p >= 64; p += 64) {
        const EndBits bits = endBits(p);
        std::uint64_t breaks = bits.cr | bits.lf;
        if (!breaks) {
            lastWasCr = false;
            continue;
        }
        const std::uint64_t ends = lineEndBits(bits, lastWasCr);
        // What this block adds: the text up to its last line-end byte, and its lines.
        const int last = 63 - __builtin_clzll(breaks);
        const auto text = static_cast<std::uint64_t>(p + last - run) -
                          static_cast<std::uint64_t>(countBits(breaks) - 1);
        const auto lines = static_cast<std::uint64_t>(countBits(ends));
        if (out + text + kCopySlack > m_dataCapacity || entries + lines > m_offsetCapacity) {
            save();
            reserveData(out + text + kCopySlack);
            reserveOffsets(entries + lines);
            data = m_data.get();
            offsets = reinterpret_cast<T*>(m_offsets.get());
        }
        if constexpr (sizeof(T) < sizeof(std::uint64_t)) {
            if (out + text > kMax32) {
                save();
                return false;
            }
        }
        lastWasCr = (bits.cr >> 63) != 0;
        if (text == 0) {
            // Line ends only (a run of empty lines): the first closes the open line, and
            // every line after it begins and ends where the text stands.
            longest = std::max(longest, out - lineStart);
            std::fill_n(offsets + entries, lines, static_cast<T>(out));
            entries += lines;
            lineStart = out;
            run = p + last + 1;
            continue;
        }
        do {
            const int b = __builtin_ctzll(breaks);
            const char* lineEnd = p + b;
            const auto length = static_cast<std::uint64_t>(lineEnd - run);
            // Most word lines are short: one fixed 16-byte move beats a call to memcpy.
            // The bytes past the line land in the slack or under the next line.
            if (length <= 16 && end - run >= 16)
                std::memcpy(data + out, run, 16);
            else
                std::memcpy(data + out, run, static_cast<std::size_t>(length));
            out += length;
            run = lineEnd + 1;
            if ((ends >> b) & 1) {
                longest = std::max(longest, out - lineStart);
                offsets[entries++] = static_cast<T>(out);
                lineStart = out;
            }
            breaks &= breaks - 1;
        } while (breaks);
    }
    save();
    return true;
}

void LineArray::Builder::add(const char* bytes, qsizetype size)
{
    if (size <= 0)
        return;
    const char* p = bytes;
    const char* const end = bytes + size;
    if (m_first) {
        m_first = false;
        if (ByteOrderMarkOf(QByteArrayView(p, size)) == ByteOrderMark::Utf8)
            p += ByteOrderMarkLength(ByteOrderMark::Utf8);
    }
    const char* const begin = p;
    const char* run = p;  // the first byte of the line's text not copied yet
    if (!m_wide && !split<std::uint32_t>(p, run, end))
        widen();
    if (m_wide)
        split<std::uint64_t>(p, run, end);
    for (; p < end; ++p) {
        const char c = *p;
        if (!isLineEnd(c)) {
            m_lastWasCr = false;
            continue;
        }
        copyText(run, static_cast<std::uint64_t>(p - run), end);
        run = p + 1;
        if (c == '\r' || !m_lastWasCr)
            endLine();
        m_lastWasCr = c == '\r';
    }
    copyText(run, static_cast<std::uint64_t>(end - run), end);
    if (end > begin)
        m_open = !isLineEnd(end[-1]);
}

LineArray LineArray::Builder::finish()
{
    if (m_open || m_entries == 1)
        endLine();
    LineArray lines;
    // Give back what the expected sizes reserved and the bytes did not use (a file that
    // shrank between its count and its reading).
    // The slack stays: a word read past the last line (a hash of it) stays in the block.
    if (m_dataCapacity - m_dataSize > 4096) {
        m_data.reset(static_cast<char*>(reallocate(m_data.release(), m_dataSize + kCopySlack)));
        m_dataCapacity = m_dataSize + kCopySlack;
    }
    if (m_offsetCapacity > m_entries) {
        const std::uint64_t width = m_wide ? sizeof(std::uint64_t) : sizeof(std::uint32_t);
        m_offsets.reset(static_cast<char*>(reallocate(m_offsets.release(), m_entries * width)));
        m_offsetCapacity = m_entries;
    }
    lines.m_data = std::move(m_data);
    lines.m_offsets = std::move(m_offsets);
    lines.m_size = static_cast<qsizetype>(m_entries - 1);
    lines.m_longest = static_cast<qsizetype>(m_longest);
    lines.m_wide = m_wide;
    return lines;
}

}  // namespace wl
