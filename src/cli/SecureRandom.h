// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace wl::cli {

__extension__ typedef unsigned __int128 Uint128;

// All ones in the low `bits` bits (1 <= bits <= 64).
constexpr std::uint64_t LowBits(int bits)
{
    return bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// An unbiased index in 0..n-1 (0 < n <= 2^bits) from uniform random numbers of `bits`
// bits (1 <= bits <= 64), in whole numbers only (Lemire's multiply-and-reject): the bits
// of number * n above the low `bits` are the index, and a number whose low bits fall below
// 2^bits mod n is drawn again, so every index stands for exactly floor(2^bits / n)
// numbers.
template <class Next>
std::uint64_t UniformBelow(std::uint64_t n, int bits, Next&& next)
{
    const std::uint64_t mask = LowBits(bits);
    Uint128 product = static_cast<Uint128>(next()) * n;
    std::uint64_t low = static_cast<std::uint64_t>(product) & mask;
    if (low < n) {
        // 2^bits mod n, in arithmetic modulo 2^bits: (2^bits - n) mod n.
        const std::uint64_t reject = ((mask - n + 1) & mask) % n;
        while (low < reject) {
            product = static_cast<Uint128>(next()) * n;
            low = static_cast<std::uint64_t>(product) & mask;
        }
    }
    return static_cast<std::uint64_t>(product >> bits);
}

// Bits from a stream of uniform words (Words::next), lowest first, as many at a time as
// asked: what is left of a word serves the next ask.
template <class Words>
class BitReader {
public:
    explicit BitReader(Words words = Words()) : m_words(std::move(words)) {}

    // A uniform number of `count` bits (1 <= count <= 64).
    std::uint64_t take(int count)
    {
        if (count <= m_left) {
            const std::uint64_t value = m_buffer & LowBits(count);
            m_buffer = count == 64 ? 0 : m_buffer >> count;
            m_left -= count;
            return value;
        }
        // What is left as the low bits (nothing is kept above them), the rest from a
        // new word.
        const std::uint64_t word = m_words.next();
        const int taken = count - m_left;
        const std::uint64_t value = (m_buffer | (word << m_left)) & LowBits(count);
        m_buffer = taken == 64 ? 0 : word >> taken;
        m_left = 64 - taken;
        return value;
    }

private:
    Words m_words;
    std::uint64_t m_buffer = 0;  // bits not yet taken, the next ones lowest
    int m_left = 0;
};

// Words from the system's secure source (getrandom), read a few kilobytes at a time: one
// system call per pick would cost more than the rest of a sentence.
class SecureWords {
public:
    // Throws Error when the system has no such source.
    SecureWords();

    std::uint64_t next()
    {
        if (m_used == m_words.size())
            refill();
        return m_words[m_used++];
    }

private:
    void refill();

    std::array<std::uint64_t, 512> m_words{};
    std::size_t m_used = 512;
};

// Picks from the system's secure source. The source gives a few hundred megabytes a
// second, which is what a secure run waits for, so a pick takes only the bits it needs
// rather than a whole word.
class SecureRandom {
public:
    // Throws Error when the system has no such source.
    SecureRandom() = default;

    // An index in 0..n-1 (n > 0), every one as likely as the others. Drawn from six bits
    // more than n needs, so fewer than one number in 64 is drawn again: a pick from a file
    // of 20,000 lines costs 21 bits instead of a word of 64.
    std::uint64_t below(std::uint64_t n)
    {
        if (n == 1)
            return 0;
        const int count = std::min(64, static_cast<int>(std::bit_width(n)) + 6);
        return UniformBelow(n, count, [this, count] { return m_bits.take(count); });
    }

private:
    BitReader<SecureWords> m_bits;
};

}  // namespace wl::cli
