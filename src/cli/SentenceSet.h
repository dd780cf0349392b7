// SPDX-License-Identifier: MIT
#pragma once

#include "generate/LineArray.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>
#include <vector>

namespace wl::cli {

// The hash the set uses; the same bytes give the same hash on every run. The bytes
// must be followed by at least 8 more that may be read (they do not count): the last
// few bytes are read as one word. Two lanes of 8 bytes run side by side, so a
// sentence's length in bytes costs about a cycle a byte.
inline std::uint64_t HashBytes(QByteArrayView text)
{
    constexpr std::uint64_t kMul1 = 0x87C37B91114253D5ULL;
    constexpr std::uint64_t kMul2 = 0x4CF5AD432745937FULL;
    const auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
    const auto word = [](const char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    const char* p = text.data();
    std::size_t n = static_cast<std::size_t>(text.size());
    std::uint64_t a = 0x9E3779B97F4A7C15ULL ^ (n * 0xC2B2AE3D27D4EB4FULL);
    std::uint64_t b = 0x165667B19E3779F9ULL;
    for (; n >= 16; p += 16, n -= 16) {
        a = rotl(a ^ (word(p) * kMul1), 31) * kMul2;
        b = rotl(b ^ (word(p + 8) * kMul2), 29) * kMul1;
    }
    if (n >= 8) {
        a = rotl(a ^ (word(p) * kMul1), 31) * kMul2;
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        const std::uint64_t last = word(p) & (~std::uint64_t{0} >> (64 - 8 * n));
        b = rotl(b ^ (last * kMul2), 29) * kMul1;
    }
    std::uint64_t z = a ^ rotl(b, 17);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Memory straight from the system, zeroed, in large pages where it gives them: the
// sets are read all over, and small pages would cost a page fault every 4 KiB and a
// TLB miss at nearly every access.
class SetMemory {
public:
    SetMemory() = default;
    explicit SetMemory(std::size_t bytes);
    SetMemory(SetMemory&& other) noexcept;
    SetMemory& operator=(SetMemory&& other) noexcept;
    ~SetMemory();
    // Grows to at least bytes, keeping the contents (the pages move, not the bytes).
    void grow(std::size_t bytes);
    std::uint64_t* words() const { return static_cast<std::uint64_t*>(m_base); }
    std::size_t bytes() const { return m_bytes; }

private:
    void* m_base = nullptr;
    std::size_t m_bytes = 0;
};

// The sentences a --unique run has written, told apart by their bytes but without
// keeping them: each is kept as the 64-bit hash of its bytes and the line numbers it
// was made of, packed in as few bits as the files' lengths need. When a new sentence
// has the hash of a kept one, the kept one is made again from its lines and the bytes
// are compared. A sentence costs 8 bytes of hash, 8 for every 64 bits of line numbers
// and an 8-byte slot of a table kept between a quarter and half full (16 to 32 bytes),
// whatever its length; nothing is allocated per sentence, and the table grows as it
// fills.
class SentenceSet {
public:
    // expected: how many sentences the run means to keep. The table starts at the size
    // that holds them (up to kPresizeLimit of them), so it is neither grown step by step
    // nor zeroed more than once on the way; it still grows past that as it fills.
    explicit SentenceSet(const std::vector<const LineArray*>& files, std::uint64_t expected = 0);

    static constexpr std::uint64_t kPresizeLimit = std::uint64_t{1} << 22;

    // Adds the sentence made of picks (picks[j] indexes file j), whose bytes hash to
    // hash, unless a kept one has equal bytes; false then. sameBytes(earlierPicks)
    // answers whether the kept sentence of earlierPicks has the new one's bytes.
    template <class SameBytes>
    bool insert(std::uint64_t hash, const std::uint64_t* picks, SameBytes&& sameBytes)
    {
        const std::size_t mask = m_capacity - 1;
        const std::uint64_t tag = hash >> kEntryBits;
        std::size_t i = home(hash);
        for (; m_slots[i] != 0; i = (i + 1) & mask) {
            if ((m_slots[i] >> kEntryBits) != tag)
                continue;
            const std::uint64_t* kept = entry((m_slots[i] & kEntryMask) - 1);
            if (kept[0] != hash)
                continue;
            unpack(kept, m_earlier.data());
            if (sameBytes(static_cast<const std::uint64_t*>(m_earlier.data())))
                return false;
        }
        m_slots[i] = (tag << kEntryBits) | (store(hash, picks) + 1);
        // Kept at most half full, so a probe stays short.
        if (m_size * 2 > m_capacity)
            grow();
        return true;
    }

    // Starts fetching the table slot of hash, for an insert a little later.
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&m_slots[home(hash)]); }

    std::uint64_t size() const { return m_size; }

private:
    // A slot: 0 when empty, else the top bits of the hash (the tag) above the place of
    // the entry + 1. A slot's place in the table comes from the same top bits, so up to
    // 2^24 slots the slots alone place themselves in a larger table; and two hashes of
    // one place differ in their tags but for one in 2^(24 - the place's bits).
    static constexpr int kEntryBits = 40;
    static constexpr std::uint64_t kEntryMask = (std::uint64_t{1} << kEntryBits) - 1;

    std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> m_shift); }
    // An entry: the hash, then the packed line numbers.
    const std::uint64_t* entry(std::uint64_t place) const
    {
        return m_entries.words() + static_cast<std::size_t>(place) * m_entryWords;
    }
    std::uint64_t store(std::uint64_t hash, const std::uint64_t* picks);
    void unpack(const std::uint64_t* kept, std::uint64_t* picks) const;
    void grow();

    SetMemory m_table;
    std::uint64_t* m_slots;
    std::size_t m_capacity;
    int m_shift;
    // Where a file's line number goes in an entry; files of one line take no bits.
    struct Field {
        std::size_t file;
        std::size_t word;  // counted from the hash
        int shift;
        int bits;
    };
    std::vector<Field> m_fields;
    std::size_t m_entryWords;  // 64-bit words per entry
    SetMemory m_entries;
    std::uint64_t m_size = 0;
    std::vector<std::uint64_t> m_earlier;
};

// The combinations of lines a --unique run has written, each as one number (see
// FirstLines::combination), where two combinations make equal sentences only when
// they are the same. The numbers are kept in the table itself, a quarter to half full:
// one fetch from memory an insert, and the smaller the table the cheaper the fetch. A
// slot takes 8 bytes where the numbers fit 63 bits. Longer numbers are scrambled (one
// to one) and the top bits of the scrambled number place it: a slot then keeps only
// the bits below them and how far it stands from its place, in 8 bytes where those
// fit, else the whole number in 16.
class CombinationSet {
public:
    __extension__ using Number = unsigned __int128;

    // bits: how many bits a number may take, 1 to 127.
    CombinationSet(std::uint64_t expected, int bits);

    // What places number in the set: worked out some inserts ahead, so that its slot
    // can be fetched meanwhile.
    Number hashOf(Number number) const
    {
        return m_layout == Layout::Split ? Scramble(number, m_bits) : Mix(number);
    }
    void prefetch(Number hash) const
    {
        __builtin_prefetch(m_table.words() + homeOf(hash) * (m_layout == Layout::Wide ? 2 : 1));
    }

    // Adds number (whose hash is hash) unless it is kept already; false then.
    bool insert(Number hash, Number number)
    {
        switch (m_layout) {
            case Layout::Narrow:
                return insertWhole<std::uint64_t>(hash, static_cast<std::uint64_t>(number));
            case Layout::Wide:
                return insertWhole<Number>(hash, number);
            case Layout::Split:
                break;
        }
        return insertSplit(hash);
    }

    std::uint64_t size() const { return m_size; }

    // A slot of a split number keeps how far it stands from its place in this many bits;
    // one that would stand further grows the table.
    static constexpr int kDistanceBits = 8;

private:
    enum class Layout {
        Narrow,  // the number + 1 in 8 bytes
        Split,   // the scrambled number's low bits and the distance, + 1, in 8 bytes
        Wide,    // the number + 1 in 16 bytes
    };

    static std::uint64_t Mix(Number number)
    {
        std::uint64_t h = static_cast<std::uint64_t>(number) * 0x9E3779B97F4A7C15ULL ^
                          static_cast<std::uint64_t>(number >> 64);
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
        return h ^ (h >> 31);
    }
    // One to one on numbers of `bits` bits; every bit of the number reaches the top ones.
    static Number Scramble(Number x, int bits)
    {
        const Number mask = (Number{1} << bits) - 1;
        const int half = (bits + 1) / 2;
        constexpr Number kOdd1 = Number{0x9E3779B97F4A7C15ULL} << 64 | 0xF39CC0605CEDC835ULL;
        constexpr Number kOdd2 = Number{0xBF58476D1CE4E5B9ULL} << 64 | 0x94D049BB133111EBULL;
        x = (x * kOdd1) & mask;
        x ^= x >> half;
        return (x * kOdd2) & mask;
    }

    std::size_t homeOf(Number hash) const
    {
        return m_layout == Layout::Split
                   ? static_cast<std::size_t>(hash >> m_lowBits)
                   : static_cast<std::size_t>(static_cast<std::uint64_t>(hash) >> m_shift);
    }
    template <class Slot>
    bool insertWhole(Number hash, Slot number)
    {
        // Kept as number + 1, so an empty slot (0) is never a number.
        auto* table = reinterpret_cast<Slot*>(m_table.words());
        const Slot kept = number + 1;
        const std::size_t mask = m_capacity - 1;
        std::size_t i = homeOf(hash);
        for (; table[i] != 0; i = (i + 1) & mask)
            if (table[i] == kept)
                return false;
        table[i] = kept;
        if (++m_size * 2 > m_capacity)
            grow<Slot>();
        return true;
    }
    bool insertSplit(Number hash)
    {
        std::uint64_t* table = m_table.words();
        const std::size_t mask = m_capacity - 1;
        const auto low = static_cast<std::uint64_t>(hash & ((Number{1} << m_lowBits) - 1));
        std::size_t i = homeOf(hash);
        for (std::uint64_t distance = 0; distance < (1u << kDistanceBits); ++distance) {
            // Equal only for the same low bits at the same distance from the same place.
            const std::uint64_t kept = ((low << kDistanceBits) | distance) + 1;
            if (table[i] == 0) {
                table[i] = kept;
                if (++m_size * 2 > m_capacity)
                    growSplit();
                return true;
            }
            if (table[i] == kept)
                return false;
            i = (i + 1) & mask;
        }
        growSplit();
        return insertSplit(hash);
    }
    template <class Slot>
    void grow();
    void growSplit();

    Layout m_layout;
    int m_bits;
    SetMemory m_table;
    std::size_t m_capacity;
    int m_shift;    // Narrow and Wide: the place is the top bits of the hash's low word
    int m_lowBits;  // Split: the bits of the scrambled number below those of its place
    std::uint64_t m_size = 0;
};

}  // namespace wl::cli
