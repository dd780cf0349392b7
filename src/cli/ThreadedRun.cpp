// SPDX-License-Identifier: MIT
#include "ThreadedRun.h"

#include "cli/SentenceWriter.h"
#include "platform/PageBlock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace wl::cli {

namespace {

// Blocks are handed out in order; a thread may run at most `ahead` blocks ahead of the
// one being written. A block's rows go out in pieces of about pieceBytes (a share of
// kPieceBudget for each piece a block in flight may be filling or handing on), and the
// pieces waiting to be written hold kQueuedBytes at most, but that the block being
// written may always hand on one: so memory is bounded whatever the count, the length
// of the rows or the number of threads (more threads, smaller pieces), and the threads
// making later blocks run on while one block is written.
constexpr std::size_t kPieceBudget = std::size_t{16} << 20;
constexpr std::size_t kQueuedBytes = std::size_t{8} << 20;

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

// The size of a piece and of the steps that fill it.
struct PieceSizes {
    PieceSizes(std::uint64_t ahead, std::size_t longestRow)
        // A piece is handed on once it holds `bytes`; its memory has a quarter more, for
        // the rows of the step that passes the mark. Two threads get pieces of one large
        // page each; smaller shares come from the heap and take no more than they ask.
        : capacity(std::clamp<std::size_t>(kPieceBudget / (2 * ahead + 1), std::size_t{5} << 10,
                                           PageBlock::kLargePage)),
          bytes(capacity / 5 * 4),
          // No step may make more rows than the longest row that can be made fits into
          // that quarter more: rows of very different lengths would otherwise be
          // gathered by a step sized from the short ones before them, and one piece
          // would hold dozens of long ones.
          mostRowsPerStep(std::max<std::uint64_t>(1, (capacity - bytes) / longestRow))
    {
    }
    std::size_t capacity;
    std::size_t bytes;
    std::uint64_t mostRowsPerStep;
};

class BlockPipeline {
public:
    BlockPipeline(const std::vector<const LineArray*>& files, const CommandOptions& options,
                  std::uint64_t seed, Slice slice, unsigned threads, std::size_t longestRow)
        : m_files(files),
          m_options(options),
          m_seed(seed),
          m_slice(slice),
          m_first(slice.begin / kBlockSentences),
          m_blocks(slice.blocks()),
          m_threads(static_cast<unsigned>(std::min<std::uint64_t>(threads, m_blocks))),
          m_ahead(std::uint64_t{m_threads} + 1),
          m_piece(m_ahead, longestRow),
          m_inFlight(m_ahead)
    {
    }
    ~BlockPipeline() { finish(); }
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    // False when no thread started.
    bool start();
    void writeBlocks(OutputFile& out, Progress& progress);

private:
    // On a thread.
    void work();
    bool takeBlock(std::uint64_t& q);
    void makeBlock(std::uint64_t q, SentenceWriter& writer, BlockBytes& bytes);
    void handOn(std::uint64_t q, BlockBytes& bytes, bool last);
    BlockBytes sparePiece();
    // On the run's own thread.
    void writeBlock(std::uint64_t q, OutputFile& out);
    BlockBytes takePiece(BlockInFlight& block, bool& last);
    void putBack(BlockBytes bytes, BlockInFlight& block, bool last);
    // Either; with the mutex held.
    void stopAll();
    void finish();

    const std::vector<const LineArray*>& m_files;
    const CommandOptions& m_options;
    const std::uint64_t m_seed;
    const Slice m_slice;
    const std::uint64_t m_first;  // the number of the slice's first block
    const std::uint64_t m_blocks;
    const unsigned m_threads;
    const std::uint64_t m_ahead;
    const PieceSizes m_piece;

    std::mutex m_mutex;
    std::condition_variable m_blockFree;   // a thread may take another block
    std::condition_variable m_pieceMade;   // the writer may find its next piece
    std::condition_variable m_pieceTaken;  // a thread may hand on another piece
    std::vector<BlockInFlight> m_inFlight;
    std::vector<BlockBytes> m_spare;
    std::size_t m_queued = 0;  // bytes in the pieces waiting to be written
    std::uint64_t m_handedOut = 0;
    std::uint64_t m_written = 0;
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::vector<std::thread> m_pool;
};

bool BlockPipeline::start()
{
    // Threads the system will not start leave the blocks to those that did start.
    try {
        for (unsigned i = 0; i < m_threads; ++i)
            m_pool.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        return !m_pool.empty();
    }
    return true;
}

void BlockPipeline::work()
{
    // Nothing may leave a thread: what fails (memory for its writer, say) stops the run.
    try {
        SentenceWriter writer(m_files, m_options);
        BlockBytes bytes(m_piece.capacity);
        for (std::uint64_t q = 0; takeBlock(q);)
            makeBlock(q, writer, bytes);
    } catch (const RunStopped&) {
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        if (!m_failure)
            m_failure = std::current_exception();
        stopAll();
    }
}

bool BlockPipeline::takeBlock(std::uint64_t& q)
{
    std::unique_lock lock(m_mutex);
    m_blockFree.wait(
        lock, [&] { return m_stop || m_handedOut < std::min(m_blocks, m_written + m_ahead); });
    if (m_stop || m_handedOut == m_blocks)
        return false;
    q = m_handedOut++;
    return true;
}

void BlockPipeline::makeBlock(std::uint64_t q, SentenceWriter& writer, BlockBytes& bytes)
{
    const std::uint64_t b = m_first + q;
    const std::uint64_t from = std::max(m_slice.begin, b * kBlockSentences);
    const std::uint64_t to = std::min(m_slice.end, (b + 1) * kBlockSentences);
    bytes.clear();
    writer.setFirstRow(from == 0);
    // The rows are made in steps of about an eighth of a piece, measured by the rows
    // made so far, so the loop that makes them is a plain run's and a piece is handed
    // on between steps, before it outgrows its memory.
    Xoshiro256 random = StreamAt(m_seed, from, writer.files());
    std::uint64_t rowsPerStep = std::min<std::uint64_t>(64, m_piece.mostRowsPerStep);
    for (std::uint64_t at = from; at < to;) {
        const std::uint64_t rows = std::min(rowsPerStep, to - at);
        const std::size_t before = bytes.size();
        writer.writeDrawn(random, rows, bytes, [](std::uint64_t) {});
        at += rows;
        const std::uint64_t rowBytes = std::max<std::uint64_t>(1, (bytes.size() - before) / rows);
        rowsPerStep =
            std::clamp<std::uint64_t>(m_piece.bytes / 8 / rowBytes, 1,
                                      std::min<std::uint64_t>(4096, m_piece.mostRowsPerStep));
        if (at < to && bytes.size() >= m_piece.bytes)
            handOn(q, bytes, false);
    }
    handOn(q, bytes, true);
}

void BlockPipeline::handOn(std::uint64_t q, BlockBytes& bytes, bool last)
{
    // Queues the piece made so far once there is room for it, and starts a new one. The
    // block being written always has room for one piece: the writer waits for it.
    BlockInFlight& block = m_inFlight[q % m_ahead];
    std::unique_lock lock(m_mutex);
    m_pieceTaken.wait(lock, [&] {
        return m_stop || m_queued + bytes.size() <= kQueuedBytes ||
               (q == m_written && block.pieces.empty());
    });
    if (m_stop)
        throw RunStopped();
    m_queued += bytes.size();
    block.pieces.push_back(std::move(bytes));
    block.complete = last;
    bytes = sparePiece();
    // The writer waits only for the pieces of the block it writes: the pieces of later
    // blocks are found when their turn comes, and waking it for them would only cost
    // both threads a switch.
    if (q == m_written)
        m_pieceMade.notify_one();
}

BlockBytes BlockPipeline::sparePiece()
{
    if (m_spare.empty())
        return BlockBytes(m_piece.capacity);
    BlockBytes bytes = std::move(m_spare.back());
    m_spare.pop_back();
    bytes.clear();
    return bytes;
}

void BlockPipeline::writeBlocks(OutputFile& out, Progress& progress)
{
    for (std::uint64_t q = 0; q < m_blocks; ++q) {
        writeBlock(q, out);
        // The block now written first may hand on its pieces at once.
        m_pieceTaken.notify_all();
        m_blockFree.notify_one();
        progress.update(std::min(m_slice.end, (m_first + q + 1) * kBlockSentences) - m_slice.begin);
    }
}

void BlockPipeline::writeBlock(std::uint64_t q, OutputFile& out)
{
    BlockInFlight& block = m_inFlight[q % m_ahead];
    for (bool last = false; !last;) {
        BlockBytes bytes = takePiece(block, last);
        m_pieceTaken.notify_all();
        ThrowIfStopRequested();
        // A piece is written from where its thread made it: copied into the output's own
        // block, its memory would move to this thread's processor and back again when
        // the piece is used anew.
        if (bytes.size() >= m_piece.bytes / 2)
            out.writeWhole(bytes.data(), bytes.size());
        else
            out.write(bytes.data(), bytes.size());
        putBack(std::move(bytes), block, last);
    }
}

BlockBytes BlockPipeline::takePiece(BlockInFlight& block, bool& last)
{
    std::unique_lock lock(m_mutex);
    // A stop signal wakes no one: look at it now and then.
    while (!m_pieceMade.wait_for(lock, std::chrono::milliseconds(50),
                                 [&] { return m_failure || !block.pieces.empty(); }))
        ThrowIfStopRequested();
    if (m_failure)
        std::rethrow_exception(m_failure);
    BlockBytes bytes = std::move(block.pieces.front());
    block.pieces.pop_front();
    m_queued -= bytes.size();
    last = block.complete && block.pieces.empty();
    return bytes;
}

void BlockPipeline::putBack(BlockBytes bytes, BlockInFlight& block, bool last)
{
    const std::lock_guard lock(m_mutex);
    // Pieces are used again, so their memory is not asked for anew; but one grown around
    // a very long row is let go, and no more are kept than the queue and the threads can
    // hold at once.
    if (bytes.capacity() <= 4 * m_piece.bytes &&
        m_spare.size() <= kQueuedBytes / m_piece.bytes + m_threads)
        m_spare.push_back(std::move(bytes));
    if (last) {
        block.complete = false;
        ++m_written;
    }
}

void BlockPipeline::stopAll()
{
    m_stop = true;
    m_blockFree.notify_all();
    m_pieceMade.notify_all();
    m_pieceTaken.notify_all();
}

void BlockPipeline::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        stopAll();
    }
    for (std::thread& t : m_pool)
        t.join();
    m_pool.clear();
}

}  // namespace

std::optional<BatchResult> RunThreaded(const std::vector<const LineArray*>& files,
                                       const CommandOptions& options, std::uint64_t seed,
                                       Slice slice, unsigned threads, const SentenceWriter& model,
                                       OutputFile& out, Progress& progress)
{
    BlockPipeline pipeline(files, options, seed, slice, threads, model.longestRow());
    if (!pipeline.start())
        return std::nullopt;
    pipeline.writeBlocks(out, progress);
    return BatchResult{slice.size(), BatchResult::Shortfall::None};
}

}  // namespace wl::cli
