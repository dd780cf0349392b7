// SPDX-License-Identifier: MIT
#include "BatchRun.h"

#include "cli/StopSignals.h"
#include "platform/Error.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace wl::cli {

namespace {

// a * b / n, rounded down, for a, b <= n.
std::uint64_t MulDiv(std::uint64_t a, std::uint64_t b, std::uint64_t n)
{
    __extension__ using Wide = unsigned __int128;
    // The product is taken in 128 bits, where it cannot overflow. The quotient fits 64 bits
    // because it is at most n.
    return static_cast<std::uint64_t>(static_cast<Wide>(a) * b / n);
}

}  // namespace

Slice ShardSlice(std::uint64_t count, std::uint64_t k, std::uint64_t n)
{
    // count * i / n without the product overflowing: count = q * n + r.
    const std::uint64_t q = count / n;
    const std::uint64_t r = count % n;
    // edge(i) is count * i / n rounded down, and shard k (counted from 1) gets [edge(k-1),
    // edge(k)). With count 10 and n 3, q is 3 and r is 1, so the edges are 0, 3, 6, 10.
    const auto edge = [&](std::uint64_t i) { return q * i + MulDiv(r, i, n); };
    return Slice{edge(k - 1), edge(k)};
}

unsigned ProcessorsAvailable()
{
    cpu_set_t set;
    // The affinity mask honours a process limited to some processors. hardware_concurrency may
    // return 0, hence the floor of 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1U, std::thread::hardware_concurrency());
}

std::optional<std::uint64_t> CombinationCount(const std::vector<const LineArray*>& files)
{
    std::uint64_t product = 1;
    for (const LineArray* lines : files) {
        const auto n = static_cast<std::uint64_t>(lines->size());
        if (product > ~std::uint64_t{0} / n)
            return std::nullopt;
        product *= n;
    }
    return product;
}

Xoshiro256 StreamAt(std::uint64_t seed, std::uint64_t at, std::size_t files)
{
    Xoshiro256 random = BlockStream(seed, at / kBlockSentences);
    // One draw is skipped per file for each earlier sentence of the block: with 3 files and 5
    // sentences in, 15 draws are skipped.
    for (std::uint64_t skip = (at % kBlockSentences) * files; skip > 0; --skip)
        random.next();
    return random;
}

}  // namespace wl::cli
