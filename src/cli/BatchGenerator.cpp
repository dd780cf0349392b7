// SPDX-License-Identifier: MIT
#include "BatchGenerator.h"

#include "cli/IndexPermutation.h"
#include "cli/SentenceSet.h"
#include "cli/StopSignals.h"
#include "platform/Error.h"
#include "platform/PageBlock.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace wl::cli {

namespace {

void checkStop()
{
    if (StopRequested())
        throw Error(QStringLiteral("Interrupted"));
}

}  // namespace

namespace {

// a * b / n, rounded down, for a, b <= n.
std::uint64_t MulDiv(std::uint64_t a, std::uint64_t b, std::uint64_t n)
{
    __extension__ using Wide = unsigned __int128;
    return static_cast<std::uint64_t>(static_cast<Wide>(a) * b / n);
}

}  // namespace

Slice ShardSlice(std::uint64_t count, std::uint64_t k, std::uint64_t n)
{
    // count * i / n without the product overflowing: count = q * n + r.
    const std::uint64_t q = count / n;
    const std::uint64_t r = count % n;
    const auto edge = [&](std::uint64_t i) { return q * i + MulDiv(r, i, n); };
    return Slice{edge(k - 1), edge(k)};
}

unsigned ProcessorsAvailable()
{
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1U, std::thread::hardware_concurrency());
}

namespace {

// Walks the lines of a file in order and answers onLine(i, first) for each, first being
// the number of the first line with line i's bytes; stops when onLine answers false,
// and answers whether it went to the end. Its table is a plain vector, so a failed
// allocation throws and is reported (an insert into a Qt hash container is noexcept and
// would end the process instead), and it grows as lines are added, so a walk that stops
// at the second line costs next to nothing. A stop is honoured every 65,536 lines: a
// file of millions of lines takes seconds.
template <class OnLine>
bool ForEachFirstLine(const LineArray& lines, OnLine&& onLine)
{
    // A slot is 0 when empty, else the top 32 bits of a line's hash above its number + 1.
    // A slot is placed by the top bits of its hash, so up to 2^32 slots a table grows from
    // its slots alone, and most probes are settled without fetching a line. A file of
    // 2^32 lines or more keeps the numbers alone. Up to three quarters full: the tags keep
    // the longer probes cheap, and the table is a third of the memory it would be half full.
    const bool tagged = static_cast<std::uint64_t>(lines.size()) < 0xFFFFFFFF;
    const std::uint64_t numberMask = tagged ? 0xFFFFFFFF : ~std::uint64_t{0};
    std::vector<std::uint64_t> table(1024);
    int shift = 64 - 10;
    std::uint64_t kept = 0;
    const auto hashOf = [&](std::uint64_t slot) {
        return tagged && shift >= 32
                   ? slot & ~numberMask
                   : HashBytes(lines.at(static_cast<qsizetype>((slot & numberMask) - 1)));
    };
    const auto grow = [&] {
        std::vector<std::uint64_t> grown(table.size() * 2);
        --shift;
        const std::size_t mask = grown.size() - 1;
        for (const std::uint64_t slot : table) {
            if (slot == 0)
                continue;
            std::size_t k = static_cast<std::size_t>(hashOf(slot) >> shift);
            while (grown[k] != 0)
                k = (k + 1) & mask;
            grown[k] = slot;
        }
        table = std::move(grown);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if ((i & 0xFFFF) == 0)
            checkStop();
        const QByteArrayView line = lines.at(i);
        const std::uint64_t hash = HashBytes(line);
        const std::uint64_t tag = tagged ? hash & ~numberMask : 0;
        const std::size_t mask = table.size() - 1;
        auto first = static_cast<std::uint64_t>(i);
        for (std::size_t k = static_cast<std::size_t>(hash >> shift);; k = (k + 1) & mask) {
            const std::uint64_t slot = table[k];
            if (slot == 0) {
                table[k] = tag | (first + 1);
                if (++kept * 4 > table.size() * 3)
                    grow();
                break;
            }
            const std::uint64_t earlier = (slot & numberMask) - 1;
            if ((slot & ~numberMask) == tag && lines.at(static_cast<qsizetype>(earlier)) == line) {
                first = earlier;
                break;
            }
        }
        if (!onLine(static_cast<std::uint64_t>(i), first))
            return false;
    }
    return true;
}

}  // namespace

namespace {

// Joined with blanks, lines that hold no blank and are not empty split back into exactly
// the lines they came from; anything else can meet another combination. Why the join
// of the files can, or nullopt.
std::optional<QString> JoinCanMeet(const std::vector<const LineArray*>& files, bool space)
{
    if (!space && files.size() > 1)
        return QStringLiteral("joins without a blank");
    return std::nullopt;
}

// Why line can join to the bytes of another combination, or nullopt.
std::optional<QString> LineCanMeet(QByteArrayView line)
{
    if (line.isEmpty())
        return QStringLiteral("empty lines");
    if (line.contains(' '))
        return QStringLiteral("lines with blanks");
    return std::nullopt;
}

}  // namespace

std::optional<QString> SameBytesReason(const std::vector<const LineArray*>& files, bool space)
{
    if (std::optional<QString> reason = JoinCanMeet(files, space))
        return reason;
    for (const LineArray* lines : files) {
        std::optional<QString> reason;
        ForEachFirstLine(*lines, [&](std::uint64_t i, std::uint64_t first) {
            reason = LineCanMeet(lines->at(static_cast<qsizetype>(i)));
            if (!reason && first != i)
                reason = QStringLiteral("duplicate lines");
            return !reason;
        });
        if (reason)
            return reason;
    }
    return std::nullopt;
}

std::optional<FirstLines> FirstLines::of(const std::vector<const LineArray*>& files, bool space)
{
    if (JoinCanMeet(files, space))
        return std::nullopt;
    FirstLines result;
    // Each file's line number in its own bits, the first file's lowest; up to 127 bits,
    // so no combination is all ones.
    int used = 0;
    for (const LineArray* file : files) {
        const auto count = static_cast<std::uint64_t>(file->size());
        const int bits = std::bit_width(count - 1);
        if (used + bits > 127)
            return std::nullopt;
        result.m_fields.push_back(Field{nullptr, nullptr, bits == 0 ? 0 : used});
        used += bits;

        Table table;
        const bool complete = ForEachFirstLine(*file, [&](std::uint64_t i, std::uint64_t at) {
            if (LineCanMeet(file->at(static_cast<qsizetype>(i))))
                return false;
            if (at == i)
                return true;
            // Kept only from a file's first repeated line on.
            if (table.first.empty()) {
                if (count > 0xFFFFFFFF)
                    return false;
                table.first.resize(static_cast<std::size_t>(count));
                table.repeats.resize(static_cast<std::size_t>((count + 63) / 64));
            }
            table.first[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(at);
            table.repeats[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
            return true;
        });
        if (!complete)
            return std::nullopt;
        result.m_tables.push_back(std::move(table));
    }
    for (std::size_t j = 0; j < files.size(); ++j) {
        const Table& table = result.m_tables[j];
        if (!table.first.empty()) {
            result.m_fields[j].repeats = table.repeats.data();
            result.m_fields[j].first = table.first.data();
        }
    }
    result.m_bits = std::max(used, 1);
    return result;
}

BatchGenerator::BatchGenerator(std::vector<const LineArray*> files, const CommandOptions& options,
                               std::uint64_t seed)
    : m_files(std::move(files)),
      m_options(options),
      m_seed(seed),
      m_slice(ShardSlice(options.count, options.shardIndex, options.shardCount)),
      m_writer(m_files, options)
{
    m_writer.setFirstRow(m_slice.begin == 0);
}

std::optional<std::uint64_t> CombinationCount(const std::vector<const LineArray*>& files)
{
    std::uint64_t product = 1;
    for (const LineArray* lines : files) {
        const auto n = static_cast<std::uint64_t>(lines->size());
        if (product > ~std::uint64_t{0} / n)
            return std::nullopt;
        product *= n;
    }
    return product;
}

std::optional<std::uint64_t> BatchGenerator::combinations() const
{
    return CombinationCount(m_files);
}

BatchResult BatchGenerator::run(OutputFile& out, Progress& progress)
{
    BatchResult result;
    if (!m_options.unique) {
        const unsigned threads = m_options.jobs ? m_options.jobs : ProcessorsAvailable();
        const std::uint64_t blocks = m_slice.size() == 0 ? 0
                                                         : (m_slice.end - 1) / kBlockSentences -
                                                               m_slice.begin / kBlockSentences + 1;
        result = threads > 1 && blocks > 1 ? runThreads(threads, out, progress)
                                           : runPlain(out, progress);
    } else if (const std::optional<std::uint64_t> all = combinations()) {
        result = runPermuted(*all, out, progress);
    } else if (const std::optional<FirstLines> first = firstLinesWorthFinding()) {
        result = runRetryByLines(*first, out, progress);
    } else {
        result = runRetry(out, progress);
    }
    progress.finish();
    return result;
}

namespace {

// The stream of the block of sentence `at`, moved on past the draws of the sentences
// of that block before it.
Xoshiro256 StreamAt(std::uint64_t seed, std::uint64_t at, std::size_t files)
{
    Xoshiro256 random = BlockStream(seed, at / kBlockSentences);
    for (std::uint64_t skip = (at % kBlockSentences) * files; skip > 0; --skip)
        random.next();
    return random;
}

// The sentences [from, to) of one block, made as the run makes them.
template <class Out, class OnRow>
void WriteBlock(SentenceWriter& writer, std::uint64_t seed, std::uint64_t from, std::uint64_t to,
                Out& out, OnRow&& onRow)
{
    Xoshiro256 random = StreamAt(seed, from, writer.files());
    writer.writeDrawn(random, to - from, out, onRow);
}

}  // namespace

BatchResult BatchGenerator::runPlain(OutputFile& out, Progress& progress)
{
    checkStop();
    for (std::uint64_t from = m_slice.begin; from < m_slice.end;) {
        const std::uint64_t to =
            std::min(m_slice.end, (from / kBlockSentences + 1) * kBlockSentences);
        const std::uint64_t before = from - m_slice.begin;
        WriteBlock(m_writer, m_seed, from, to, out, [&](std::uint64_t done) {
            progress.update(before + done);
            checkStop();
        });
        from = to;
    }
    return BatchResult{m_slice.size(), BatchResult::Shortfall::None};
}

namespace {

// Rows made by a thread, handed to the run to be written in block order. Its memory is
// not cleared when it grows: every byte is written before it is read.
class BlockBytes {
public:
    explicit BlockBytes(std::size_t capacity = 0) : m_bytes(capacity) {}
    char* room(std::size_t size)
    {
        if (m_bytes.size() - m_used < size) {
            PageBlock grown(std::max(m_bytes.size() * 2, m_used + size));
            if (m_used > 0)
                std::memcpy(grown.data(), m_bytes.data(), m_used);
            m_bytes = std::move(grown);
        }
        return m_bytes.data() + m_used;
    }
    void advance(std::size_t size) { m_used += size; }
    const char* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_used; }
    std::size_t capacity() const { return m_bytes.size(); }
    void clear() { m_used = 0; }

private:
    PageBlock m_bytes;
    std::size_t m_used = 0;
};

// A block being made: the pieces of its rows that wait to be written, in order.
struct BlockInFlight {
    std::deque<BlockBytes> pieces;
    bool complete = false;  // the last of them is queued
};

// Thrown inside a thread to leave the block it makes when the run stops.
struct RunStopped {};

}  // namespace

BatchResult BatchGenerator::runThreads(unsigned threads, OutputFile& out, Progress& progress)
{
    // Blocks are handed out in order; a thread may run at most `ahead` blocks ahead of the
    // one being written. A block's rows go out in pieces of about pieceBytes (a share of
    // kPieceBudget for each piece a block in flight may be filling or handing on), and the
    // pieces waiting to be written hold kQueuedBytes at most, but that the block being
    // written may always hand on one: so memory is bounded whatever the count, the
    // length of the rows or the number of threads (more threads, smaller pieces), and
    // the threads making later blocks run on while one block is written. Every block is
    // made by its own stream, so which thread made it never shows.
    constexpr std::size_t kPieceBudget = std::size_t{16} << 20;
    constexpr std::size_t kQueuedBytes = std::size_t{8} << 20;
    const std::uint64_t first = m_slice.begin / kBlockSentences;
    const std::uint64_t blocks = (m_slice.end - 1) / kBlockSentences - first + 1;
    threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, blocks));
    const std::uint64_t ahead = std::uint64_t{threads} + 1;
    // A piece is handed on once it holds pieceBytes; its memory has a quarter more, for
    // the rows of the step that passes the mark. Two threads get pieces of one large
    // page each; smaller shares come from the heap and take no more than they ask.
    const std::size_t pieceCapacity = std::clamp<std::size_t>(
        kPieceBudget / (2 * ahead + 1), std::size_t{5} << 10, PageBlock::kLargePage);
    const std::size_t pieceBytes = pieceCapacity / 5 * 4;
    // No step may make more rows than the longest row that can be made fits into that
    // quarter more: rows of very different lengths would otherwise be gathered by a step
    // sized from the short ones before them, and one piece would hold dozens of long ones.
    const std::uint64_t mostRowsPerStep =
        std::max<std::uint64_t>(1, (pieceCapacity - pieceBytes) / m_writer.longestRow());
    std::mutex mutex;
    std::condition_variable blockFree;   // a thread may take another block
    std::condition_variable pieceMade;   // the writer may find its next piece
    std::condition_variable pieceTaken;  // a thread may hand on another piece
    std::vector<BlockInFlight> inFlight(ahead);
    std::vector<BlockBytes> spare;
    std::size_t queued = 0;  // bytes in the pieces waiting to be written
    std::uint64_t handedOut = 0;
    std::uint64_t written = 0;
    bool stop = false;
    std::exception_ptr failure;

    const auto stopAll = [&] {
        stop = true;
        blockFree.notify_all();
        pieceMade.notify_all();
        pieceTaken.notify_all();
    };
    const auto makeBlocks = [&] {
        SentenceWriter writer(m_files, m_options);
        BlockBytes bytes(pieceCapacity);
        std::unique_lock lock(mutex);
        while (true) {
            blockFree.wait(lock,
                           [&] { return stop || handedOut < std::min(blocks, written + ahead); });
            if (stop || handedOut == blocks)
                return;
            const std::uint64_t q = handedOut++;
            BlockInFlight& block = inFlight[q % ahead];
            lock.unlock();
            // Queues the piece made so far once there is room for it, and starts a new
            // one. The block being written always has room for one piece: the writer
            // waits for it.
            const auto handOn = [&](bool last) {
                std::unique_lock held(mutex);
                pieceTaken.wait(held, [&] {
                    return stop || queued + bytes.size() <= kQueuedBytes ||
                           (q == written && block.pieces.empty());
                });
                if (stop)
                    throw RunStopped();
                queued += bytes.size();
                block.pieces.push_back(std::move(bytes));
                block.complete = last;
                if (spare.empty()) {
                    bytes = BlockBytes(pieceCapacity);
                } else {
                    bytes = std::move(spare.back());
                    spare.pop_back();
                    bytes.clear();
                }
                // The writer waits only for the pieces of the block it writes: the
                // pieces of later blocks are found when their turn comes, and waking it
                // for them would only cost both threads a switch.
                if (q == written)
                    pieceMade.notify_one();
            };
            try {
                const std::uint64_t b = first + q;
                const std::uint64_t from = std::max(m_slice.begin, b * kBlockSentences);
                const std::uint64_t to = std::min(m_slice.end, (b + 1) * kBlockSentences);
                bytes.clear();
                writer.setFirstRow(from == 0);
                // The rows are made in steps of about an eighth of a piece, measured by
                // the rows made so far, so the loop that makes them is a plain run's
                // and a piece is handed on between steps, before it outgrows its memory.
                Xoshiro256 random = StreamAt(m_seed, from, writer.files());
                std::uint64_t rowsPerStep = std::min<std::uint64_t>(64, mostRowsPerStep);
                for (std::uint64_t at = from; at < to;) {
                    const std::uint64_t rows = std::min(rowsPerStep, to - at);
                    const std::size_t before = bytes.size();
                    writer.writeDrawn(random, rows, bytes, [](std::uint64_t) {});
                    at += rows;
                    const std::uint64_t rowBytes =
                        std::max<std::uint64_t>(1, (bytes.size() - before) / rows);
                    rowsPerStep =
                        std::clamp<std::uint64_t>(pieceBytes / 8 / rowBytes, 1,
                                                  std::min<std::uint64_t>(4096, mostRowsPerStep));
                    if (at < to && bytes.size() >= pieceBytes)
                        handOn(false);
                }
                handOn(true);
            } catch (const RunStopped&) {
                return;
            } catch (...) {
                lock.lock();
                if (!failure)
                    failure = std::current_exception();
                stopAll();
                return;
            }
            lock.lock();
        }
    };
    // Nothing may leave a thread: what fails (memory for its writer, say) stops the run.
    const auto work = [&] {
        try {
            makeBlocks();
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
            stopAll();
        }
    };
    std::vector<std::thread> pool;
    const auto finish = [&] {
        {
            const std::lock_guard lock(mutex);
            stopAll();
        }
        for (std::thread& t : pool)
            t.join();
    };
    try {
        // Threads the system will not start (a limit on processes or on address space)
        // leave the blocks to those that did start; with none, the run is made here.
        for (unsigned i = 0; i < threads; ++i)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        if (pool.empty())
            return runPlain(out, progress);
    } catch (...) {
        finish();
        throw;
    }
    try {
        for (std::uint64_t q = 0; q < blocks; ++q) {
            BlockInFlight& block = inFlight[q % ahead];
            for (bool last = false; !last;) {
                BlockBytes bytes;
                {
                    std::unique_lock lock(mutex);
                    // A stop signal wakes no one: look at it now and then.
                    while (!pieceMade.wait_for(lock, std::chrono::milliseconds(50),
                                               [&] { return failure || !block.pieces.empty(); }))
                        checkStop();
                    if (failure)
                        std::rethrow_exception(failure);
                    bytes = std::move(block.pieces.front());
                    block.pieces.pop_front();
                    queued -= bytes.size();
                    last = block.complete && block.pieces.empty();
                }
                pieceTaken.notify_all();
                checkStop();
                // A piece is written from where its thread made it: copied into the
                // output's own block, its memory would move to this thread's processor
                // and back again when the piece is used anew.
                if (bytes.size() >= pieceBytes / 2)
                    out.writeWhole(bytes.data(), bytes.size());
                else
                    out.write(bytes.data(), bytes.size());
                const std::lock_guard lock(mutex);
                // Pieces are used again, so their memory is not asked for anew; but one
                // grown around a very long row is let go, and no more are kept than the
                // queue and the threads can hold at once.
                if (bytes.capacity() <= 4 * pieceBytes &&
                    spare.size() <= kQueuedBytes / pieceBytes + threads)
                    spare.push_back(std::move(bytes));
                if (last) {
                    block.complete = false;
                    ++written;
                }
            }
            // The block now written first may hand on its pieces at once.
            pieceTaken.notify_all();
            blockFree.notify_one();
            progress.update(std::min(m_slice.end, (first + q + 1) * kBlockSentences) -
                            m_slice.begin);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return BatchResult{m_slice.size(), BatchResult::Shortfall::None};
}

BatchResult BatchGenerator::runPermuted(std::uint64_t combinations, OutputFile& out,
                                        Progress& progress)
{
    // Position p of the run makes combination order.at(p), an order keyed by the seed
    // alone, so shards of one seed share it. A shard takes the positions of its own
    // slice first; where byte-equal sentences were dropped it goes on into its own
    // share of the positions no slice takes (those past the count), so no two shards
    // ever make the same combination.
    RandomSource keys(m_seed);
    const IndexPermutation order(combinations, keys);
    const std::uint64_t taken = std::min(m_options.count, combinations);
    const Slice own{std::min(m_slice.begin, combinations), std::min(m_slice.end, combinations)};
    Slice rest = ShardSlice(combinations - taken, m_options.shardIndex, m_options.shardCount);
    rest.begin += taken;
    rest.end += taken;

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
    const std::uint64_t ownSize = own.size();
    const std::uint64_t positions = ownSize + rest.size();
    const auto prepare = [&](std::uint64_t q) {
        if (q >= positions)
            return;
        const std::uint64_t p = q < ownSize ? own.begin + q : rest.begin + (q - ownSize);
        std::uint64_t* picks = picksOf(q);
        PicksOfCombination(m_files, order.at(p), picks);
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
            checkStop();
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

std::optional<FirstLines> BatchGenerator::firstLinesWorthFinding() const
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

BatchResult BatchGenerator::runRetryByLines(const FirstLines& first, OutputFile& out,
                                            Progress& progress)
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
        checkStop();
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
            checkStop();
        });
        if (gaveUp)
            return BatchResult{written.size(), BatchResult::Shortfall::GaveUp};
        if (written.size() >= m_slice.size())
            return BatchResult{written.size(), BatchResult::Shortfall::None};
    }
}

BatchResult BatchGenerator::runRetry(OutputFile& out, Progress& progress)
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
        checkStop();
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
