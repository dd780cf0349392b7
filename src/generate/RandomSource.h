// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace wl {

// xoshiro256** itself, with nothing around it: a batch run copies it into its loop, so
// the draws stay in registers, and puts it back when the loop ends.
struct Xoshiro256 {
    std::array<std::uint64_t, 4> s{};

    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }

    // A number r with 0 <= r < 1, from the top 53 bits of next().
    double draw() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // An index in 0..n-1 (n > 0): floor(draw() * n), computed in double precision, so
    // every line of a file is reachable whatever its length. dn is n as a double.
    std::uint64_t pick(std::uint64_t n, double dn)
    {
        // The product is never negative, so the conversion's truncation is its floor,
        // without a call to floor() for every pick.
        const auto index = static_cast<std::uint64_t>(draw() * dn);
        return index < n ? index : n - 1;
    }
};

// Sentences of a batch run come in blocks of this many: sentence i draws from the
// stream of block i / kBlockSentences, so any block (a shard's, a thread's) can be made
// without making the ones before it.
inline constexpr std::uint64_t kBlockSentences = 65536;

// The stream of block number block for seed: xoshiro256** with its four state words
// filled by SplitMix64 from seed XOR mix64(block), mix64 being SplitMix64's output
// function on its own. mix64(0) is 0, so block 0 is RandomSource(seed)'s one stream and
// a run of up to kBlockSentences sentences draws as the window does; mix64 is a
// bijection, so no two blocks of one seed start alike.
Xoshiro256 BlockStream(std::uint64_t seed, std::uint64_t block);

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

    std::uint64_t next() { return m_state.next(); }

    // A number r with 0 <= r < 1, from the top 53 bits of next().
    double draw() { return m_state.draw(); }

    // An index in 0..n-1 (n > 0): see Xoshiro256::pick.
    std::uint64_t pick(std::uint64_t n) { return m_state.pick(n, static_cast<double>(n)); }

    bool isSeeded() const { return m_seeded; }

    // The generator's state, for a loop that draws from a copy of its own (a seeded
    // source only: such a loop never reseeds) and hands it back when done.
    const Xoshiro256& state() const { return m_state; }
    void setState(const Xoshiro256& state) { m_state = state; }

private:
    void seedWith(std::uint64_t seed);

    Xoshiro256 m_state;
    bool m_seeded = false;
};

// SplitMix64's output function: used to fill and to mix the state.
std::uint64_t splitMix64(std::uint64_t& x);
// SplitMix64's output function without the step: a bijection of 64-bit words, 0 to 0.
std::uint64_t mix64(std::uint64_t z);

}  // namespace wl
