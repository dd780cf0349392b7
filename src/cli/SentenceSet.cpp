// SPDX-License-Identifier: MIT
#include "SentenceSet.h"

#include "platform/Error.h"
#include "platform/MemoryPolicy.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace wl::cli {

namespace {

// Moves the slots of a table (0: empty) into one twice its size, where placeOf(slot)
// gives the home of a slot; ahead(k) is told of each place k as the walk reaches it. The
// old table is walked in order; its slots are in the order of their homes, so the slots
// of the new one fill front to back.
template <class Slot, class PlaceOf, class Ahead>
void MoveSlots(const Slot* from, std::size_t count, Slot* to, PlaceOf&& placeOf, Ahead&& ahead)
{
    const std::size_t mask = 2 * count - 1;
    for (std::size_t k = 0; k < count; ++k) {
        ahead(k);
        const Slot slot = from[k];
        if (slot == 0)
            continue;
        std::size_t i = placeOf(slot);
        while (to[i] != 0)
            i = (i + 1) & mask;
        to[i] = slot;
    }
}

// How many slots a table starts with for expected entries kept at most half full.
std::size_t PresizedCapacity(std::uint64_t expected)
{
    return std::bit_ceil(
        std::max<std::size_t>(1024, 2 * std::min(expected, SentenceSet::kPresizeLimit) + 1));
}

}  // namespace

SetMemory::SetMemory(std::size_t bytes)
{
    grow(bytes);
}

SetMemory::SetMemory(SetMemory&& other) noexcept
    : m_base(std::exchange(other.m_base, nullptr)), m_bytes(std::exchange(other.m_bytes, 0))
{
}

SetMemory& SetMemory::operator=(SetMemory&& other) noexcept
{
    std::swap(m_base, other.m_base);
    std::swap(m_bytes, other.m_bytes);
    return *this;
}

SetMemory::~SetMemory()
{
    if (m_base != nullptr)
        ::munmap(m_base, m_bytes);
}

void SetMemory::grow(std::size_t bytes)
{
    bytes = memory::WholeLargePages(bytes);
    if (bytes <= m_bytes)
        return;
    if (m_base == nullptr) {
        m_base = memory::MapLargePages(bytes);
    } else {
        // The pages move, not the bytes; the room added is zeroed like the rest.
        void* base = ::mremap(m_base, m_bytes, bytes, MREMAP_MAYMOVE);
        if (base == MAP_FAILED)
            throw std::bad_alloc();
        memory::AdviseLargePages(base, bytes);
        m_base = base;
    }
    m_bytes = bytes;
}

SentenceSet::SentenceSet(const std::vector<const LineArray*>& files, std::uint64_t expected)
    : m_capacity(PresizedCapacity(expected)),
      m_shift(64 - std::countr_zero(m_capacity)),
      m_earlier(files.size(), 0)
{
    std::size_t at = 64;  // in bits, after the hash
    for (std::size_t j = 0; j < files.size(); ++j) {
        const int bits = std::bit_width(static_cast<std::uint64_t>(files[j]->size() - 1));
        if (bits == 0)
            continue;
        m_fields.push_back(Field{j, at / 64, static_cast<int>(at % 64), bits});
        at += static_cast<std::size_t>(bits);
    }
    m_entryWords = (at + 63) / 64;
    m_table = SetMemory(m_capacity * sizeof(std::uint64_t));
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
    for (std::size_t w = 1; w < m_entryWords; ++w)
        words[w] = 0;
    for (const Field& field : m_fields) {
        const std::uint64_t pick = picks[field.file];
        words[field.word] |= pick << field.shift;
        if (field.shift + field.bits > 64)
            words[field.word + 1] |= pick >> (64 - field.shift);
    }
    ++m_size;
    return place;
}

void SentenceSet::unpack(const std::uint64_t* kept, std::uint64_t* picks) const
{
    // Files of one line keep their 0 from the start.
    for (const Field& field : m_fields) {
        std::uint64_t value = kept[field.word] >> field.shift;
        if (field.shift + field.bits > 64)
            value |= kept[field.word + 1] << (64 - field.shift);
        picks[field.file] =
            field.bits == 64 ? value : value & ((std::uint64_t{1} << field.bits) - 1);
    }
}

void SentenceSet::grow()
{
    // Up to 2^24 slots a slot's tag holds the bits that place it; beyond, its entry's
    // hash does, and the entries are fetched some slots ahead.
    constexpr std::size_t kAhead = 16;
    SetMemory table(2 * m_capacity * sizeof(std::uint64_t));
    const int shift = m_shift - 1;
    const bool tagsPlace = shift >= kEntryBits;
    MoveSlots(
        m_slots, m_capacity, table.words(),
        [&](std::uint64_t slot) {
            const std::uint64_t hash = tagsPlace ? slot : entry((slot & kEntryMask) - 1)[0];
            return static_cast<std::size_t>(hash >> shift);
        },
        [&](std::size_t k) {
            if (!tagsPlace && k + kAhead < m_capacity && m_slots[k + kAhead] != 0)
                __builtin_prefetch(entry((m_slots[k + kAhead] & kEntryMask) - 1));
        });
    m_table = std::move(table);
    m_slots = m_table.words();
    m_capacity *= 2;
    m_shift = shift;
}

CombinationSet::CombinationSet(std::uint64_t expected, int bits)
    : m_bits(bits),
      m_capacity(PresizedCapacity(expected)),
      m_shift(64 - std::countr_zero(m_capacity)),
      m_lowBits(bits - std::countr_zero(m_capacity))
{
    if (bits <= 63)
        m_layout = Layout::Narrow;
    else if (m_lowBits + kDistanceBits <= 63)
        m_layout = Layout::Split;
    else
        m_layout = Layout::Wide;
    m_table =
        SetMemory(m_capacity * (m_layout == Layout::Wide ? sizeof(Number) : sizeof(std::uint64_t)));
}

template <class Slot>
void CombinationSet::grow()
{
    SetMemory table(2 * m_capacity * sizeof(Slot));
    const int shift = m_shift - 1;
    MoveSlots(
        reinterpret_cast<const Slot*>(m_table.words()), m_capacity,
        reinterpret_cast<Slot*>(table.words()),
        [&](Slot slot) { return static_cast<std::size_t>(Mix(slot - 1) >> shift); },
        [](std::size_t) {});
    m_table = std::move(table);
    m_capacity *= 2;
    m_shift = shift;
}

template void CombinationSet::grow<std::uint64_t>();
template void CombinationSet::grow<CombinationSet::Number>();

namespace {

// Moves the split slots of a table into a larger one; false where one would stand
// further from its place than a slot can tell, so a larger table is tried.
bool MoveSplit(const std::uint64_t* from, std::size_t fromCapacity, int fromLowBits,
               std::uint64_t* to, std::size_t toCapacity, int toLowBits)
{
    using Number = CombinationSet::Number;
    constexpr int kDistanceBits = CombinationSet::kDistanceBits;
    constexpr std::uint64_t kDistanceMask = (std::uint64_t{1} << kDistanceBits) - 1;
    for (std::size_t k = 0; k < fromCapacity; ++k) {
        const std::uint64_t slot = from[k];
        if (slot == 0)
            continue;
        // The scrambled number again: its place (where it stands, less its distance)
        // above its low bits.
        const std::size_t place = (k - ((slot - 1) & kDistanceMask)) & (fromCapacity - 1);
        const Number hash = Number{place} << fromLowBits | ((slot - 1) >> kDistanceBits);
        const auto low = static_cast<std::uint64_t>(hash & ((Number{1} << toLowBits) - 1));
        auto i = static_cast<std::size_t>(hash >> toLowBits);
        for (std::uint64_t distance = 0;; ++distance, i = (i + 1) & (toCapacity - 1)) {
            if (distance > kDistanceMask)
                return false;
            if (to[i] == 0) {
                to[i] = ((low << kDistanceBits) | distance) + 1;
                break;
            }
        }
    }
    return true;
}

}  // namespace

void CombinationSet::growSplit()
{
    for (std::size_t capacity = 2 * m_capacity;; capacity *= 2) {
        const int lowBits = m_bits - std::countr_zero(capacity);
        SetMemory table(capacity * sizeof(std::uint64_t));
        if (MoveSplit(m_table.words(), m_capacity, m_lowBits, table.words(), capacity, lowBits)) {
            m_table = std::move(table);
            m_capacity = capacity;
            m_lowBits = lowBits;
            return;
        }
    }
}

}  // namespace wl::cli
