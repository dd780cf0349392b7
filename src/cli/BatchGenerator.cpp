// SPDX-License-Identifier: MIT
#include "BatchGenerator.h"

#include "cli/ThreadedRun.h"
#include "cli/UniqueRun.h"

#include <algorithm>

namespace wl::cli {

BatchGenerator::BatchGenerator(std::vector<const LineArray*> files, const CommandOptions& options,
                               std::uint64_t seed)
    : m_files(std::move(files)),
      m_options(options),
      m_seed(seed),
      m_slice(ShardSlice(options.count, options.shardIndex, options.shardCount)),
      m_writer(m_files, options)
{
    // Only the shard whose slice starts at sentence 0 tells the writer that it writes the first
    // row.
    m_writer.setFirstRow(m_slice.begin == 0);
}

std::optional<std::uint64_t> BatchGenerator::combinations() const
{
    return CombinationCount(m_files);
}

BatchResult BatchGenerator::run(OutputFile& out, Progress& progress)
{
    BatchResult result;
    if (m_options.unique) {
        result = UniqueRun(m_files, m_options, m_seed, m_slice, m_writer).run(out, progress);
    } else {
        // A jobs value of 0 means one thread for each processor this process may run on.
        const unsigned threads = m_options.jobs ? m_options.jobs : ProcessorsAvailable();
        std::optional<BatchResult> threaded;
        // Threads pay off only when there is more than one block to share. When RunThreaded gives
        // nothing back, the plain loop writes the slice.
        if (threads > 1 && m_slice.blocks() > 1)
            threaded =
                RunThreaded(m_files, m_options, m_seed, m_slice, threads, m_writer, out, progress);
        result = threaded ? *threaded : runPlain(out, progress);
    }
    progress.finish();
    return result;
}

BatchResult BatchGenerator::runPlain(OutputFile& out, Progress& progress)
{
    ThrowIfStopRequested();
    for (std::uint64_t from = m_slice.begin; from < m_slice.end;) {
        // Each pass ends at the next block edge or at the slice's end. Were blocks 1000 sentences,
        // a slice from 2500 to 4200 would write 2500–3000, then 3000–4000, then 4000–4200.
        const std::uint64_t to =
            std::min(m_slice.end, (from / kBlockSentences + 1) * kBlockSentences);
        const std::uint64_t before = from - m_slice.begin;
        // A pass that starts inside a block skips that block's earlier draws, so its sentences
        // match those of a whole run.
        Xoshiro256 random = StreamAt(m_seed, from, m_writer.files());
        m_writer.writeDrawn(random, to - from, out, [&](std::uint64_t done) {
            progress.update(before + done);
            ThrowIfStopRequested();
        });
        from = to;
    }
    return BatchResult{m_slice.size(), BatchResult::Shortfall::None};
}

}  // namespace wl::cli
