#include "SentenceSet.h"

#include "platform/Error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace wl::cli {

namespace {

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

std::uint64_t finish(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

std::uint64_t HashBytes(QByteArrayView text)
{
    const char* p = text.data();
    std::size_t n = static_cast<std::size_t>(text.size());
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ (n * 0xC2B2AE3D27D4EB4FULL);
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = rotl(h ^ (word * 0x87C37B91114253D5ULL), 31) * 0x4CF5AD432745937FULL;
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        h = rotl(h ^ (word * 0x87C37B91114253D5ULL), 31) * 0x4CF5AD432745937FULL;
    }
    return finish(h);
}

SentenceSet::Mapping::Mapping(std::size_t bytes)
{
    grow(bytes);
}

SentenceSet::Mapping::Mapping(Mapping&& other) noexcept
    : m_base(std::exchange(other.m_base, nullptr)), m_bytes(std::exchange(other.m_bytes, 0))
{
}

SentenceSet::Mapping& SentenceSet::Mapping::operator=(Mapping&& other) noexcept
{
    std::swap(m_base, other.m_base);
    std::swap(m_bytes, other.m_bytes);
    return *this;
}

SentenceSet::Mapping::~Mapping()
{
    if (m_base != nullptr)
        ::munmap(m_base, m_bytes);
}

void SentenceSet::Mapping::grow(std::size_t bytes)
{
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    if (bytes <= m_bytes)
        return;
    void* base = m_base == nullptr ? ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                   : ::mremap(m_base, m_bytes, bytes, MREMAP_MAYMOVE);
    if (base == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(base, bytes, MADV_HUGEPAGE);  // a hint: without large pages it still works
    m_base = base;
    m_bytes = bytes;
}

SentenceSet::SentenceSet(const std::vector<const LineArray*>& files)
    : m_capacity(1024), m_shift(64 - 10), m_bits(files.size()), m_earlier(files.size())
{
    std::size_t total = 0;
    for (std::size_t j = 0; j < files.size(); ++j) {
        m_bits[j] = std::bit_width(static_cast<std::uint64_t>(files[j]->size() - 1));
        total += static_cast<std::size_t>(m_bits[j]);
    }
    m_entryWords = 1 + (total + 63) / 64;
    m_table = Mapping(m_capacity * sizeof(std::uint64_t));
    m_slots = m_table.words();
}

std::uint64_t SentenceSet::store(std::uint64_t hash, const std::uint64_t* picks)
{
    const std::uint64_t place = m_size;
    if (place == kEntryMask)
        throw Error(QStringLiteral("--unique cannot keep more than %1 sentences").arg(kEntryMask));
    const std::size_t end =
        (static_cast<std::size_t>(place) + 1) * m_entryWords * sizeof(std::uint64_t);
    if (end > m_entries.bytes())
        m_entries.grow(std::max(end, m_entries.bytes() * 2));
    std::uint64_t* words = m_entries.words() + static_cast<std::size_t>(place) * m_entryWords;
    words[0] = hash;
    std::fill(words + 1, words + m_entryWords, 0);
    std::size_t at = 64;  // in bits, after the hash
    for (std::size_t j = 0; j < m_bits.size(); ++j) {
        const int bits = m_bits[j];
        if (bits == 0)
            continue;
        const std::size_t word = at / 64;
        const int shift = static_cast<int>(at % 64);
        words[word] |= picks[j] << shift;
        if (shift + bits > 64)
            words[word + 1] |= picks[j] >> (64 - shift);
        at += static_cast<std::size_t>(bits);
    }
    ++m_size;
    return place;
}

void SentenceSet::unpack(const std::uint64_t* kept, std::uint64_t* picks) const
{
    std::size_t at = 64;
    for (std::size_t j = 0; j < m_bits.size(); ++j) {
        const int bits = m_bits[j];
        if (bits == 0) {
            picks[j] = 0;
            continue;
        }
        const std::size_t word = at / 64;
        const int shift = static_cast<int>(at % 64);
        std::uint64_t value = kept[word] >> shift;
        if (shift + bits > 64)
            value |= kept[word + 1] << (64 - shift);
        picks[j] = bits == 64 ? value : value & ((std::uint64_t{1} << bits) - 1);
        at += static_cast<std::size_t>(bits);
    }
}

void SentenceSet::grow()
{
    // Built again from the entries, read in the order they were kept: each gives its
    // hash, which places it in the larger table.
    const std::size_t capacity = m_capacity * 2;
    Mapping table(capacity * sizeof(std::uint64_t));
    std::uint64_t* grown = table.words();
    const std::size_t mask = capacity - 1;
    const int shift = m_shift - 1;
    for (std::uint64_t place = 0; place < m_size; ++place) {
        const std::uint64_t hash = entry(place)[0];
        std::size_t i = static_cast<std::size_t>(hash >> shift);
        while (grown[i] != 0)
            i = (i + 1) & mask;
        grown[i] = ((hash & kTagMask) << kEntryBits) | (place + 1);
    }
    m_table = std::move(table);
    m_slots = grown;
    m_capacity = capacity;
    m_shift = shift;
}

}  // namespace wl::cli
