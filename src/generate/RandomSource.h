// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace wl {

// The random source of the generator: xoshiro256** (Blackman and Vigna), its state
// filled by SplitMix64 from a 64-bit seed. The same seed gives the same draws on every
// machine: nothing here depends on the standard library's distributions.
class RandomSource {
public:
    // Seeded from std::random_device and the clock; reseed() mixes the clock in again.
    RandomSource();
    // A fixed seed: the draws are reproducible and reseed() does nothing.
    explicit RandomSource(std::uint64_t seed);

    // Mixes the high-resolution clock into the state. It never resets the state, so two
    // draws within one clock tick still differ.
    void reseed();

    std::uint64_t next();

    // A number r with 0 <= r < 1, from the top 53 bits of next().
    double draw();

    // An index in 0..n-1 (n > 0): floor(draw() * n), computed in double precision, so
    // every line of a file is reachable whatever its length.
    std::uint64_t pick(std::uint64_t n);

    bool isSeeded() const { return m_seeded; }

private:
    void seedWith(std::uint64_t seed);

    std::array<std::uint64_t, 4> m_state{};
    bool m_seeded = false;
};

// SplitMix64's output function: used to fill and to mix the state.
std::uint64_t splitMix64(std::uint64_t& x);

}  // namespace wl
