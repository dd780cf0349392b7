#include "LineArray.h"

#include <algorithm>
#include <bit>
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

void* allocate(std::uint64_t bytes)
{
    void* p = std::malloc(static_cast<std::size_t>(std::max<std::uint64_t>(bytes, 1)));
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* reallocate(void* p, std::uint64_t bytes)
{
    void* q = std::realloc(p, static_cast<std::size_t>(std::max<std::uint64_t>(bytes, 1)));
    if (!q)
        throw std::bad_alloc();
    return q;
}

}  // namespace

LineArray::LineArray()
    : m_data(static_cast<char*>(allocate(1))),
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
    Builder builder(counter.lines(), static_cast<std::uint64_t>(bytes.size()));
    builder.add(bytes.data(), bytes.size());
    return builder.finish();
}

void LineCounter::add(const char* bytes, qsizetype size)
{
    if (size <= 0)
        return;
    qsizetype i = 0;
    for (; i + 64 <= size; i += 64) {
        const EndBits bits = endBits(bytes + i);
        m_ends += static_cast<std::uint64_t>(std::popcount(lineEndBits(bits, m_lastWasCr)));
        m_lastWasCr = (bits.cr >> 63) != 0;
    }
    for (; i < size; ++i) {
        const char c = bytes[i];
        if (c == '\n' && !m_lastWasCr)
            ++m_ends;
        else if (c == '\r')
            ++m_ends;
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

LineArray::Builder::Builder(qsizetype expectedLines, std::uint64_t expectedBytes, bool wide)
    : m_wide(wide || expectedBytes > kMax32)
{
    reserveData(expectedBytes + kCopySlack);
    reserveOffsets(static_cast<std::uint64_t>(std::max<qsizetype>(expectedLines, 1)) + 1);
    setOffset(0, 0);
}

void LineArray::Builder::reserveData(std::uint64_t more)
{
    if (m_dataSize + more <= m_dataCapacity)
        return;
    const std::uint64_t capacity = std::max(m_dataSize + more, m_dataCapacity + m_dataCapacity / 2);
    m_data.reset(static_cast<char*>(reallocate(m_data.release(), capacity)));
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
    m_offsets.reset(static_cast<char*>(reallocate(m_offsets.release(), capacity * width)));
    m_offsetCapacity = capacity;
}

void LineArray::Builder::widen()
{
    Block wide(static_cast<char*>(allocate(m_offsetCapacity * sizeof(std::uint64_t))));
    const auto* from = reinterpret_cast<const std::uint32_t*>(m_offsets.get());
    auto* to = reinterpret_cast<std::uint64_t*>(wide.get());
    std::copy(from, from + m_entries, to);
    m_offsets = std::move(wide);
    m_wide = true;
}

void LineArray::Builder::append(const char* from, std::size_t length, const char* end)
{
    if (length == 0)
        return;
    if (m_dataSize + length + kCopySlack > m_dataCapacity)
        reserveData(length + kCopySlack);
    char* to = m_data.get() + m_dataSize;
    // Most word lines are short: one fixed 16-byte move beats a call to memcpy. The
    // bytes past the line land in the slack and are overwritten by the next line.
    if (length <= 16 && end - from >= 16)
        std::memcpy(to, from, 16);
    else
        std::memcpy(to, from, length);
    m_dataSize += length;
}

void LineArray::Builder::endLine()
{
    m_longest = std::max(m_longest, m_dataSize - m_lineStart);
    if (m_entries == m_offsetCapacity)
        reserveOffsets(m_entries + 1);
    if (!m_wide && m_dataSize > kMax32)
        widen();
    setOffset(m_entries++, m_dataSize);
    m_lineStart = m_dataSize;
}

void LineArray::Builder::add(const char* bytes, qsizetype size)
{
    if (size <= 0)
        return;
    const char* p = bytes;
    const char* const end = bytes + size;
    if (m_first) {
        m_first = false;
        if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
    }
    const char* const begin = p;
    const char* run = p;  // the first byte of the line's bytes not copied yet
    for (; end - p >= 64; p += 64) {
        const EndBits bits = endBits(p);
        std::uint64_t breaks = bits.cr | bits.lf;
        const std::uint64_t ends = lineEndBits(bits, m_lastWasCr);
        m_lastWasCr = (bits.cr >> 63) != 0;
        while (breaks) {
            const int b = std::countr_zero(breaks);
            append(run, static_cast<std::size_t>(p + b - run), end);
            run = p + b + 1;
            if ((ends >> b) & 1)
                endLine();
            breaks &= breaks - 1;
        }
    }
    for (; p < end; ++p) {
        const char c = *p;
        if (!isLineEnd(c)) {
            m_lastWasCr = false;
            continue;
        }
        append(run, static_cast<std::size_t>(p - run), end);
        run = p + 1;
        if (c == '\r' || !m_lastWasCr)
            endLine();
        m_lastWasCr = c == '\r';
    }
    append(run, static_cast<std::size_t>(end - run), end);
    if (end > begin)
        m_open = !isLineEnd(end[-1]);
}

LineArray LineArray::Builder::finish()
{
    if (m_open || m_entries == 1)
        endLine();
    LineArray lines;
    // Give back what the expected sizes reserved and the bytes did not use (line ends,
    // and a file that shrank between its count and its reading).
    if (m_dataCapacity - m_dataSize > 4096) {
        m_data.reset(static_cast<char*>(reallocate(m_data.release(), m_dataSize)));
        m_dataCapacity = m_dataSize;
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
