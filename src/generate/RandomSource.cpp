// SPDX-License-Identifier: MIT
#include "RandomSource.h"

#include <chrono>
#include <random>

namespace wl {

namespace {

// The clock's raw count, used only as seed material, so its unit and epoch do not matter.
std::uint64_t clockTicks()
{
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

std::uint64_t mix64(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t splitMix64(std::uint64_t& x)
{
    return mix64(x += 0x9E3779B97F4A7C15ULL);
}

Xoshiro256 BlockStream(std::uint64_t seed, std::uint64_t block)
{
    std::uint64_t x = seed ^ mix64(block);
    Xoshiro256 stream;
    for (auto& word : stream.s)
        word = splitMix64(x);
    return stream;
}

RandomSource::RandomSource()
{
    std::random_device device;
    // The first draw is shifted up 32 bits so two draws fill one 64-bit word; the clock is then
    // XORed in as well.
    const std::uint64_t entropy = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    seedWith(entropy ^ clockTicks());
}

RandomSource::RandomSource(std::uint64_t seed) : m_seeded(true)
{
    seedWith(seed);
}

void RandomSource::seedWith(std::uint64_t seed)
{
    // seed is advanced by each call, so the four words differ even when seed is 0.
    for (auto& word : m_state.s)
        word = splitMix64(seed);
}

void RandomSource::reseed()
{
    // A fixed seed must keep its draws reproducible, so the clock is never mixed in.
    if (m_seeded)
        return;
    std::uint64_t ticks = clockTicks();
    auto& s = m_state.s;
    // Only s[0] changes, and by XOR, so the rest of the state carries over.
    s[0] ^= splitMix64(ticks);
    if ((s[0] | s[1] | s[2] | s[3]) == 0)
        s[0] = 1;  // xoshiro must never reach the all-zero state
}

}  // namespace wl
