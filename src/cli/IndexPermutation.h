// SPDX-License-Identifier: MIT
#pragma once

#include "generate/RandomSource.h"

#include <array>
#include <cstdint>

namespace wl::cli {

// Every index of 0..size-1 exactly once, in an order drawn from the random source, in
// constant memory. The order is a keyed Feistel network (a bijection) on the smallest
// even number of bits that covers size, walked in counter order; counters whose image
// falls outside the range are skipped, at most three of every four. Keys come from the
// source, so a seeded run visits the same order every time.
class IndexPermutation {
public:
    IndexPermutation(std::uint64_t size, RandomSource& random);

    // The index at position (0 <= position < size) of the order itself: the order of
    // next() reached directly, though not in the same sequence (next() skips where
    // this walks on). Any stretch of positions can be taken by itself.
    std::uint64_t at(std::uint64_t position) const;

    // The next index; false once all size indices have been given.
    bool next(std::uint64_t& index);

private:
    static constexpr int kRounds = 6;

    std::uint64_t permute(std::uint64_t x) const;

    std::uint64_t m_size;
    std::uint64_t m_given = 0;
    std::uint64_t m_counter = 0;
    int m_halfBits = 1;
    std::uint64_t m_halfMask = 1;
    std::array<std::uint64_t, kRounds> m_keys{};
};

}  // namespace wl::cli
