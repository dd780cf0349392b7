// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandOptions.h"
#include "cli/OutputFile.h"
#include "cli/Progress.h"
#include "cli/SentenceSet.h"
#include "cli/SentenceWriter.h"
#include "generate/LineArray.h"
#include "generate/RandomSource.h"

#include <algorithm>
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

// Two combinations of lines make the same sentence exactly when, in every file, their
// lines have equal bytes, wherever nothing else can make two of them meet (see
// SameBytesReason). Then each line stands for the first line of its file with its
// bytes, and a combination of those first lines stands for its sentence: --unique can
// tell sentences apart by their lines without making and comparing their bytes.
class FirstLines {
public:
    // nullopt where other combinations can meet too (blanks in lines, empty lines, joins
    // without a blank), where a file with equal lines has 2^32 lines or more, or where
    // the files' line numbers do not fit the two words of a combination (each file's in
    // one word, the second word's top bit clear).
    static std::optional<FirstLines> of(const std::vector<const LineArray*>& files, bool space);

    // The combination of the first lines of picks (picks[j] indexes file j), as one
    // number: each file's line number in its own bits. Never all ones.
    CombinationSet::Number combination(const std::uint64_t* picks) const
    {
        CombinationSet::Number number = 0;
        for (std::size_t j = 0; j < m_fields.size(); ++j) {
            const Field& field = m_fields[j];
            std::uint64_t line = picks[j];
            if (field.repeats != nullptr && ((field.repeats[line / 64] >> (line % 64)) & 1) != 0)
                line = field.first[line];
            number |= CombinationSet::Number{line} << field.shift;
        }
        return number;
    }
    // How many bits a combination may take.
    int bits() const { return m_bits; }
    // Whether any file has equal lines (else each combination is its own sentence).
    bool repeats() const
    {
        return std::any_of(m_fields.cbegin(), m_fields.cend(),
                           [](const Field& field) { return field.repeats != nullptr; });
    }

private:
    // A line that repeats an earlier one is marked in a bit map of its file, a bit a
    // line, small enough to stay in the processor's nearest cache: most picks are their
    // own first lines and are settled there; only a marked one looks up its first line.
    struct Field {
        const std::uint64_t* repeats;  // null for a file of distinct lines
        const std::uint32_t* first;    // a marked line's first line
        int shift;
    };
    struct Table {
        std::vector<std::uint64_t> repeats;
        std::vector<std::uint32_t> first;
    };
    std::vector<Field> m_fields;
    int m_bits = 0;
    std::vector<Table> m_tables;  // what the fields point into
};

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
    BatchResult runRetryByLines(const FirstLines& first, OutputFile& out, Progress& progress);
    std::optional<FirstLines> firstLinesWorthFinding() const;

    std::vector<const LineArray*> m_files;
    const CommandOptions& m_options;
    std::uint64_t m_seed;
    Slice m_slice;
    SentenceWriter m_writer;
};

// Draws in a row that repeated earlier sentences: --unique gives up after
// BatchGenerator::kGiveUpAfter of them.
class RepeatsInARow {
public:
    // Counts a draw that was new or not; answers whether the run gives up after it.
    bool giveUpAfter(bool isNew)
    {
        m_count = isNew ? 0 : m_count + 1;
        return m_count >= BatchGenerator::kGiveUpAfter;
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
