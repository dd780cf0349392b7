// SPDX-License-Identifier: MIT
#include "UniqueRun.h"

#include "cli/IndexPermutation.h"
#include "cli/SentenceSet.h"

#include <algorithm>
#include <array>

namespace wl::cli {

namespace {

// Position p of a run makes combination order.at(p), an order keyed by the seed alone,
// so shards of one seed share it. A shard takes the positions of its own slice first;
// where byte-equal sentences were dropped it goes on into its own share of the
// positions no slice takes (those past the count), so no two shards ever make the same
// combination.
class PermutedPositions {
public:
    PermutedPositions(std::uint64_t seed, std::uint64_t combinations, const CommandOptions& options,
                      Slice slice)
        : m_keys(seed),
          m_order(combinations, m_keys),
          m_own{std::min(slice.begin, combinations), std::min(slice.end, combinations)}
    {
        const std::uint64_t taken = std::min(options.count, combinations);
        m_rest = ShardSlice(combinations - taken, options.shardIndex, options.shardCount);
        m_rest.begin += taken;
        m_rest.end += taken;
    }
    // The positions the shard may take, its own slice's first.
    std::uint64_t size() const { return m_own.size() + m_rest.size(); }
    // The combination of the shard's q-th position (q < size()).
    std::uint64_t combinationAt(std::uint64_t q) const
    {
        return m_order.at(q < m_own.size() ? m_own.begin + q : m_rest.begin + (q - m_own.size()));
    }

private:
    RandomSource m_keys;
    IndexPermutation m_order;
    Slice m_own;
    Slice m_rest;
};

}  // namespace

UniqueRun::UniqueRun(const std::vector<const LineArray*>& files, const CommandOptions& options,
                     std::uint64_t seed, Slice slice, SentenceWriter& writer)
    : m_files(files), m_options(options), m_seed(seed), m_slice(slice), m_writer(writer)
{
}

BatchResult UniqueRun::run(OutputFile& out, Progress& progress)
{
    if (const std::optional<std::uint64_t> all = CombinationCount(m_files))
        return runPermuted(*all, out, progress);
    if (const std::optional<FirstLines> first = firstLinesWorthFinding())
        return runRetryByLines(*first, out, progress);
    return runRetry(out, progress);
}

BatchResult UniqueRun::runPermuted(std::uint64_t combinations, OutputFile& out, Progress& progress)
{
    const PermutedPositions order(m_seed, combinations, m_options, m_slice);

    // Where only equal lines can make equal sentences, combinations of first lines tell
    // the sentences apart; where other combinations can meet too, their bytes do.
    // Finding every file's first lines only pays for a run of at least as many
    // sentences as the files have lines; a shorter one needs only to know whether any
    // two lines can meet, which the first pair that can answers.
    const std::uint64_t wanted = m_slice.size();
    const std::optional<FirstLines> first = firstLinesWorthFinding();
    std::optional<CombinationSet> combinationsWritten;
    std::optional<SentenceSet> written;
    if (first && first->repeats())
        combinationsWritten.emplace(std::min(wanted, combinations), first->bits());
    else if (!first && SameBytesReason(m_files, m_options.space))
        written.emplace(m_files, std::min(wanted, combinations));
    // The combination at each position is known in advance, so each is worked out some
    // positions ahead of its turn: its lines' bounds, then its lines and its slot of the
    // table are on their way from memory by the time it is checked and written.
    constexpr std::uint64_t kAhead = 16;
    const std::size_t n = m_files.size();
    std::vector<std::uint64_t> ring(kAhead * n);
    std::array<CombinationSet::Number, kAhead> numbers{};
    std::array<CombinationSet::Number, kAhead> hashes{};
    const auto picksOf = [&](std::uint64_t q) { return ring.data() + (q % kAhead) * n; };
    const std::uint64_t positions = order.size();
    const auto prepare = [&](std::uint64_t q) {
        if (q >= positions)
            return;
        std::uint64_t* picks = picksOf(q);
        PicksOfCombination(m_files, order.combinationAt(q), picks);
        m_writer.prefetchBounds(picks);
        if (combinationsWritten) {
            numbers[q % kAhead] = first->combination(picks);
            hashes[q % kAhead] = combinationsWritten->hashOf(numbers[q % kAhead]);
            combinationsWritten->prefetch(hashes[q % kAhead]);
        }
    };
    for (std::uint64_t q = 0; q < kAhead; ++q)
        prepare(q);

    std::vector<char> sentence;
    std::vector<char> earlier;
    std::uint64_t count = 0;
    RepeatsInARow repeats;
    for (std::uint64_t q = 0; q < positions && count < wanted; ++q) {
        if ((q & 1023) == 0)
            ThrowIfStopRequested();
        if (q + kAhead / 2 < positions)
            m_writer.prefetchLines(picksOf(q + kAhead / 2));
        const std::uint64_t* picks = picksOf(q);
        bool isNew = true;
        if (combinationsWritten) {
            isNew = combinationsWritten->insert(hashes[q % kAhead], numbers[q % kAhead]);
            if (isNew)
                m_writer.writeRow(out, m_writer.lookUp(picks));
        } else if (written) {
            const std::size_t length = m_writer.sentenceOf(picks, sentence);
            const QByteArrayView bytes(sentence.data(), static_cast<qsizetype>(length));
            isNew = InsertSentence(*written, m_writer, picks, bytes, earlier);
            if (isNew)
                m_writer.writeRow(out, sentence.data(), length);
        } else {
            m_writer.writeRow(out, m_writer.lookUp(picks));
        }
        prepare(q + kAhead);
        if (isNew)
            progress.update(++count);
        if (repeats.giveUpAfter(isNew))
            return BatchResult{count, BatchResult::Shortfall::GaveUp};
    }
    return BatchResult{
        count, count < wanted ? BatchResult::Shortfall::Exhausted : BatchResult::Shortfall::None};
}

std::optional<FirstLines> UniqueRun::firstLinesWorthFinding() const
{
    // Finding the first lines costs about what a sentence costs; for a run of fewer
    // sentences than the files have lines it does not pay.
    std::uint64_t lines = 0;
    for (const LineArray* file : m_files)
        lines += static_cast<std::uint64_t>(file->size());
    if (lines > m_slice.size())
        return std::nullopt;
    return FirstLines::of(m_files, m_options.space);
}

BatchResult UniqueRun::runRetryByLines(const FirstLines& first, OutputFile& out, Progress& progress)
{
    // Draws as runRetry does, so it writes the same sentences, but tells them apart by
    // their combinations of first lines, a batch of draws at a time: the batch is
    // checked against the table first, with only the table's slots to fetch from memory
    // (some draws ahead), and then its new sentences are made straight into the output
    // as a plain run makes its rows. Fetching the lines of the words and the table's
    // slots in one loop made them wait for each other.
    constexpr std::size_t kBatch = 1024;
    constexpr std::size_t kSlotAhead = 16;
    Xoshiro256 random = BlockStream(m_seed, m_slice.begin);
    const std::size_t n = m_files.size();
    std::vector<std::uint64_t> picks(kBatch * n);
    std::vector<CombinationSet::Number> numbers(kBatch);
    std::vector<CombinationSet::Number> hashes(kBatch);
    std::vector<const std::uint64_t*> fresh(kBatch);
    CombinationSet written(m_slice.size(), first.bits());
    RepeatsInARow repeats;
    while (true) {
        ThrowIfStopRequested();
        for (std::size_t k = 0; k < kBatch; ++k) {
            std::uint64_t* p = picks.data() + k * n;
            m_writer.drawPicks(random, p);
            numbers[k] = first.combination(p);
            hashes[k] = written.hashOf(numbers[k]);
        }
        for (std::size_t k = 0; k < kSlotAhead; ++k)
            written.prefetch(hashes[k]);
        std::size_t freshCount = 0;
        bool gaveUp = false;
        for (std::size_t k = 0; k < kBatch && written.size() < m_slice.size(); ++k) {
            if (k + kSlotAhead < kBatch)
                written.prefetch(hashes[k + kSlotAhead]);
            const bool isNew = written.insert(hashes[k], numbers[k]);
            if (isNew)
                fresh[freshCount++] = picks.data() + k * n;
            if (repeats.giveUpAfter(isNew)) {
                gaveUp = true;
                break;
            }
        }
        const std::uint64_t before = written.size() - freshCount;
        // A batch of long rows is many megabytes: a stop is seen after each row, as
        // in a plain run.
        m_writer.writePicked(fresh.data(), freshCount, out, [&](std::uint64_t row) {
            progress.update(before + row);
            ThrowIfStopRequested();
        });
        if (gaveUp)
            return BatchResult{written.size(), BatchResult::Shortfall::GaveUp};
        if (written.size() >= m_slice.size())
            return BatchResult{written.size(), BatchResult::Shortfall::None};
    }
}

BatchResult UniqueRun::runRetry(OutputFile& out, Progress& progress)
{
    // Far more combinations than sentences asked for: draw as a plain run does and
    // draw again on a repeat. The table of the set outgrows the cache, so each draw
    // goes through three steps some draws apart: its lines' bounds are fetched, then
    // its lines, then its sentence is made and hashed and its slot of the table
    // fetched; only then is it checked, by when all of that has come from memory.
    constexpr std::uint64_t kBoundsAhead = 20;
    constexpr std::uint64_t kLinesAhead = 14;
    constexpr std::uint64_t kSlotAhead = 8;
    constexpr std::uint64_t kRing = 32;
    // Beyond 2^64 combinations no order of them all is kept: a run or shard draws from
    // the stream of the number of its first sentence, so shards draw apart and meet
    // only by chance, and a single run draws as a run of the window would.
    Xoshiro256 random = BlockStream(m_seed, m_slice.begin);
    const std::size_t n = m_files.size();
    struct Draw {
        std::vector<std::uint64_t> picks;
        std::vector<char> bytes;
        std::size_t length = 0;
        std::uint64_t hash = 0;
    };
    std::array<Draw, kRing> ring;
    for (Draw& d : ring)
        d.picks.resize(n);
    SentenceSet written(m_files, m_slice.size());
    std::uint64_t drawn = 0;
    const auto drawNext = [&] {
        Draw& d = ring[drawn++ % kRing];
        m_writer.drawPicks(random, d.picks.data());
        m_writer.prefetchBounds(d.picks.data());
    };
    const auto make = [&](Draw& d) {
        d.length = m_writer.sentenceOf(d.picks.data(), d.bytes);
        d.hash = HashBytes(QByteArrayView(d.bytes.data(), static_cast<qsizetype>(d.length)));
        written.prefetch(d.hash);
    };
    for (std::uint64_t i = 0; i < kBoundsAhead; ++i) {
        drawNext();
        if (i >= kBoundsAhead - kLinesAhead)
            m_writer.prefetchLines(ring[(i + kLinesAhead - kBoundsAhead) % kRing].picks.data());
    }
    for (std::uint64_t i = 0; i < kSlotAhead; ++i)
        make(ring[i]);

    std::vector<char> earlier;
    RepeatsInARow repeats;
    for (std::uint64_t i = 0; written.size() < m_slice.size(); ++i) {
        ThrowIfStopRequested();
        drawNext();
        m_writer.prefetchLines(ring[(i + kLinesAhead) % kRing].picks.data());
        make(ring[(i + kSlotAhead) % kRing]);
        const Draw& current = ring[i % kRing];
        const QByteArrayView bytes(current.bytes.data(), static_cast<qsizetype>(current.length));
        // The hash was worked out ahead; the same as InsertSentence's.
        const bool isNew =
            written.insert(current.hash, current.picks.data(), [&](const std::uint64_t* kept) {
                return QByteArrayView(earlier.data(), static_cast<qsizetype>(m_writer.sentenceOf(
                                                          kept, earlier))) == bytes;
            });
        if (isNew) {
            m_writer.writeRow(out, current.bytes.data(), current.length);
            progress.update(written.size());
        }
        if (repeats.giveUpAfter(isNew))
            return BatchResult{written.size(), BatchResult::Shortfall::GaveUp};
    }
    return BatchResult{written.size(), BatchResult::Shortfall::None};
}

}  // namespace wl::cli
