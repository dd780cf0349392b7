// SPDX-License-Identifier: MIT
#include "RandomSource.h"

#include <chrono>
#include <cmath>
#include <random>

namespace wl {

namespace {

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

std::uint64_t clockTicks()
{
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

std::uint64_t splitMix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

RandomSource::RandomSource()
{
    std::random_device device;
    const std::uint64_t entropy = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    seedWith(entropy ^ clockTicks());
}

RandomSource::RandomSource(std::uint64_t seed) : m_seeded(true)
{
    seedWith(seed);
}

void RandomSource::seedWith(std::uint64_t seed)
{
    for (auto& word : m_state)
        word = splitMix64(seed);
}

void RandomSource::reseed()
{
    if (m_seeded)
        return;
    std::uint64_t ticks = clockTicks();
    m_state[0] ^= splitMix64(ticks);
    if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0)
        m_state[0] = 1;  // xoshiro must never reach the all-zero state
}

std::uint64_t RandomSource::next()
{
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

double RandomSource::draw()
{
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

std::uint64_t RandomSource::pick(std::uint64_t n)
{
    const double k = std::floor(draw() * static_cast<double>(n));
    const auto index = static_cast<std::uint64_t>(k);
    return index < n ? index : n - 1;
}

}  // namespace wl
