// SPDX-License-Identifier: MIT
#pragma once

#include "cli/SentenceSet.h"
#include "cli/SentenceWriter.h"
#include "cli/StopSignals.h"
#include "generate/LineArray.h"
#include "generate/RandomSource.h"

#include <cstdint>
#include <optional>
#include <vector>

// What every run of wordloom-generate shares, whichever way it makes its sentences:
// how a run ends, its slice of the count, the stop check, and the record of repeats.
namespace wl::cli {

// How a run ended.
struct BatchResult {
    enum class Shortfall {
        None,       // every sentence asked for was written
        Exhausted,  // --unique: every distinct sentence the files allow was written
        GaveUp,     // --unique: too many draws in a row repeated earlier sentences
    };
    std::uint64_t sentences = 0;
    Shortfall shortfall = Shortfall::None;
};

// The sentences [begin, end) of a run of count: the K-th (from 1) of N contiguous
// slices whose sizes differ by at most one.
struct Slice {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::uint64_t size() const { return end - begin; }
    // The number of blocks of kBlockSentences the slice touches.
    std::uint64_t blocks() const
    {
        return size() == 0 ? 0 : (end - 1) / kBlockSentences - begin / kBlockSentences + 1;
    }
};
Slice ShardSlice(std::uint64_t count, std::uint64_t k, std::uint64_t n);

// The processors this process may run on (at least 1).
unsigned ProcessorsAvailable();

// The number of combinations of one line from each file (the product of the line
// counts), or nullopt when it does not fit 64 bits.
std::optional<std::uint64_t> CombinationCount(const std::vector<const LineArray*>& files);

// The picks of combination index (picks[j] indexes file j): the index as mixed-radix
// digits, the last file's line changing fastest.
inline void PicksOfCombination(const std::vector<const LineArray*>& files, std::uint64_t index,
                               std::uint64_t* picks)
{
    for (std::size_t j = files.size(); j-- > 0;) {
        const auto n = static_cast<std::uint64_t>(files[j]->size());
        picks[j] = index % n;
        index /= n;
    }
}

// The stream of the block of sentence `at`, moved on past the draws of the sentences
// of that block before it (files draws a sentence).
Xoshiro256 StreamAt(std::uint64_t seed, std::uint64_t at, std::size_t files);

// --unique gives up after this many draws in a row that repeat earlier sentences
// (files full of equal lines can get there).
inline constexpr std::uint64_t kGiveUpAfter = 100000;

// Draws in a row that repeated earlier sentences: --unique gives up after
// kGiveUpAfter of them.
class RepeatsInARow {
public:
    // Counts a draw that was new or not; answers whether the run gives up after it.
    bool giveUpAfter(bool isNew)
    {
        m_count = isNew ? 0 : m_count + 1;
        return m_count >= kGiveUpAfter;
    }

private:
    std::uint64_t m_count = 0;
};

// Adds the sentence of picks, whose bytes are sentence, to written unless a kept one has
// equal bytes (false then). A kept one of the same hash is made again into scratch.
inline bool InsertSentence(SentenceSet& written, SentenceWriter& writer, const std::uint64_t* picks,
                           QByteArrayView sentence, std::vector<char>& scratch)
{
    return written.insert(HashBytes(sentence), picks, [&](const std::uint64_t* kept) {
        return QByteArrayView(scratch.data(),
                              static_cast<qsizetype>(writer.sentenceOf(kept, scratch))) == sentence;
    });
}

}  // namespace wl::cli
