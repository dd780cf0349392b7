// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandOptions.h"
#include "cli/OutputFile.h"
#include "cli/Progress.h"
#include "cli/SentenceWriter.h"
#include "generate/LineArray.h"
#include "generate/RandomSource.h"

#include <cstdint>
#include <optional>
#include <vector>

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

// Why two different combinations of lines could make the same bytes, or nullopt when
// they cannot: then --unique needs no record of what it wrote.
std::optional<QString> SameBytesReason(const std::vector<const LineArray*>& files, bool space);

// The generating loop of wordloom-generate. Sentences are drawn and joined by the
// window's rules (one draw per file per sentence, in the files' order), so a seeded run
// gives the window's sentences; rows are made straight into the output as they are
// drawn. Sentence i draws from the stream of its block (see BlockStream), so a shard
// or a thread makes its blocks without the others. Throws Error("Interrupted") when a
// stop signal arrives.
class BatchGenerator {
public:
    // --unique gives up after this many draws in a row that repeat earlier sentences
    // (files full of equal lines can get there).
    static constexpr std::uint64_t kGiveUpAfter = 100000;

    BatchGenerator(std::vector<const LineArray*> files, const CommandOptions& options,
                   std::uint64_t seed);

    BatchResult run(OutputFile& out, Progress& progress);

    // The number of index combinations (the product of the line counts), or nullopt
    // when it does not fit 64 bits.
    std::optional<std::uint64_t> combinations() const;

private:
    BatchResult runPlain(OutputFile& out, Progress& progress);
    BatchResult runThreads(unsigned threads, OutputFile& out, Progress& progress);
    BatchResult runPermuted(std::uint64_t combinations, OutputFile& out, Progress& progress);
    BatchResult runRetry(OutputFile& out, Progress& progress);

    std::vector<const LineArray*> m_files;
    const CommandOptions& m_options;
    std::uint64_t m_seed;
    Slice m_slice;
    SentenceWriter m_writer;
};

}  // namespace wl::cli
