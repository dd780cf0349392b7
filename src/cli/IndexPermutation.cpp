// SPDX-License-Identifier: MIT
#include "IndexPermutation.h"

namespace wl::cli {

IndexPermutation::IndexPermutation(std::uint64_t size, RandomSource& random) : m_size(size)
{
    while (m_halfBits < 32 && (std::uint64_t{1} << (2 * m_halfBits)) < size)
        ++m_halfBits;
    m_halfMask = (m_halfBits == 32) ? 0xFFFFFFFFULL : ((std::uint64_t{1} << m_halfBits) - 1);
    for (auto& key : m_keys)
        key = random.next();
}

std::uint64_t IndexPermutation::permute(std::uint64_t x) const
{
    std::uint64_t left = (x >> m_halfBits) & m_halfMask;
    std::uint64_t right = x & m_halfMask;
    // SplitMix64's output function is the round function: every output bit depends on
    // every input bit.
    for (const std::uint64_t key : m_keys) {
        const std::uint64_t next = left ^ (mix64(right ^ key) & m_halfMask);
        left = right;
        right = next;
    }
    return (left << m_halfBits) | right;
}

std::uint64_t IndexPermutation::at(std::uint64_t position) const
{
    // Cycle-walking: the network permutes the whole domain, so following it from a
    // position inside the range until it lands inside again is a bijection of the range.
    std::uint64_t x = permute(position);
    while (x >= m_size)
        x = permute(x);
    return x;
}

bool IndexPermutation::next(std::uint64_t& index)
{
    // Exactly m_size counters map into the range, all before the counter runs past the
    // domain, so counting what was given is the end test (and never overflows).
    while (m_given < m_size) {
        const std::uint64_t candidate = permute(m_counter++);
        if (candidate < m_size) {
            ++m_given;
            index = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace wl::cli
