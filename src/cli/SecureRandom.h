// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace wl::cli {

__extension__ typedef unsigned __int128 Uint128;

// An unbiased index in 0..n-1 (n > 0) from uniform random words of type Word, in whole
// numbers only (Lemire's multiply-and-reject): the high half of word * n is the index,
// and a word whose low half falls below 2^bits mod n is drawn again, so every index
// stands for exactly floor(2^bits / n) words. Generic over the word so the tests can
// check the rule over every word of a small type.
template <class Word, class Next>
Word UniformBelow(Word n, Next&& next)
{
    static_assert(std::is_unsigned_v<Word> && sizeof(Word) <= 8);
    constexpr int kBits = 8 * sizeof(Word);
    using Wide = std::conditional_t<
        sizeof(Word) == 8, Uint128,
        std::conditional_t<sizeof(Word) == 4, std::uint64_t,
                           std::conditional_t<sizeof(Word) == 2, std::uint32_t, std::uint16_t>>>;
    Wide product = static_cast<Wide>(static_cast<Wide>(next()) * n);
    auto low = static_cast<Word>(product);
    if (low < n) {
        // 2^bits mod n, in the word's own arithmetic: (2^bits - n) mod n.
        const auto reject = static_cast<Word>(static_cast<Word>(Word(0) - n) % n);
        while (low < reject) {
            product = static_cast<Wide>(static_cast<Wide>(next()) * n);
            low = static_cast<Word>(product);
        }
    }
    return static_cast<Word>(product >> kBits);
}

// Random words from the system's secure source (getrandom), read a few kilobytes at a
// time: one system call per pick would cost more than the rest of a sentence.
class SecureRandom {
public:
    // Throws Error when the system has no such source.
    SecureRandom();

    std::uint64_t next()
    {
        if (m_used == m_words.size())
            refill();
        return m_words[m_used++];
    }

    // An index in 0..n-1 (n > 0), every one as likely as the others.
    std::uint64_t below(std::uint64_t n)
    {
        return UniformBelow<std::uint64_t>(n, [this] { return next(); });
    }

private:
    void refill();

    std::array<std::uint64_t, 512> m_words{};
    std::size_t m_used = 512;
};

}  // namespace wl::cli
