// SPDX-License-Identifier: MIT
#include "SentenceSet.h"

#include "platform/Error.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace wl::cli {

namespace {

constexpr std::size_t kBlockSize = std::size_t{4} << 20;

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

SentenceSet::SentenceSet(std::uint64_t expected)
{
    // Half full at most; beyond 4 million sentences the table grows as it fills, so a
    // huge count on files that allow few sentences does not claim memory up front.
    const std::uint64_t wanted = std::min<std::uint64_t>(expected, std::uint64_t{1} << 22) * 2;
    std::size_t size = 1024;
    while (size < wanted)
        size *= 2;
    m_slots.resize(size);
}

const char* SentenceSet::store(QByteArrayView text)
{
    if (static_cast<std::uint64_t>(text.size()) > std::numeric_limits<std::uint32_t>::max())
        throw Error(QStringLiteral("A sentence longer than 4 GiB cannot be kept for --unique"));
    const auto length = static_cast<std::uint32_t>(text.size());
    const std::size_t need = sizeof length + length;
    if (need > m_freeLeft) {
        const std::size_t size = need > kBlockSize ? need : kBlockSize;
        m_blocks.emplace_back(new char[size]);
        m_free = m_blocks.back().get();
        m_freeLeft = size;
    }
    char* at = m_free;
    std::memcpy(at, &length, sizeof length);
    if (length > 0)
        std::memcpy(at + sizeof length, text.data(), length);
    m_free += need;
    m_freeLeft -= need;
    return at;
}

void SentenceSet::grow()
{
    std::vector<Slot> table(m_slots.size() * 2);
    const std::size_t mask = table.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.stored == nullptr)
            continue;
        std::size_t i = static_cast<std::size_t>(slot.hash) & mask;
        while (table[i].stored != nullptr)
            i = (i + 1) & mask;
        table[i] = slot;
    }
    m_slots.swap(table);
}

bool SentenceSet::insert(QByteArrayView text, std::uint64_t hash)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    for (; m_slots[i].stored != nullptr; i = (i + 1) & mask) {
        if (m_slots[i].hash != hash)
            continue;
        std::uint32_t length;
        std::memcpy(&length, m_slots[i].stored, sizeof length);
        if (length == static_cast<std::uint64_t>(text.size()) &&
            (length == 0 ||
             std::memcmp(m_slots[i].stored + sizeof length, text.data(), length) == 0))
            return false;
    }
    m_slots[i] = Slot{hash, store(text)};
    ++m_size;
    // Kept at most half full, so a probe stays short.
    if (m_size * 2 > m_slots.size())
        grow();
    return true;
}

}  // namespace wl::cli
