// SPDX-License-Identifier: MIT
#pragma once

#include "cli/BatchRun.h"
#include "cli/CommandOptions.h"
#include "cli/OutputFile.h"
#include "cli/Progress.h"
#include "cli/SentenceWriter.h"
#include "generate/LineArray.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wl::cli {

// The generating loop of wordloom-generate. Sentences are drawn and joined by the
// window's rules (one draw per file per sentence, in the files' order), so a seeded run
// gives the window's sentences; rows are made straight into the output as they are
// drawn. Sentence i draws from the stream of its block (see BlockStream), so a shard
// or a thread makes its blocks without the others. A run chooses its way here: the
// plain loop, the threads of ThreadedRun, or the --unique runs of UniqueRun. Throws
// Error("Interrupted") when a stop signal arrives.
class BatchGenerator {
public:
    BatchGenerator(std::vector<const LineArray*> files, const CommandOptions& options,
                   std::uint64_t seed);

    BatchResult run(OutputFile& out, Progress& progress);

    // The number of index combinations (the product of the line counts), or nullopt
    // when it does not fit 64 bits.
    std::optional<std::uint64_t> combinations() const;

private:
    BatchResult runPlain(OutputFile& out, Progress& progress);

    std::vector<const LineArray*> m_files;
    const CommandOptions& m_options;
    std::uint64_t m_seed;
    Slice m_slice;
    SentenceWriter m_writer;
};

}  // namespace wl::cli
