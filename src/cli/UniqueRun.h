// SPDX-License-Identifier: MIT
#pragma once

#include "cli/BatchRun.h"
#include "cli/CommandOptions.h"
#include "cli/FirstLines.h"
#include "cli/OutputFile.h"
#include "cli/Progress.h"
#include "cli/SentenceWriter.h"
#include "generate/LineArray.h"

#include <optional>
#include <vector>

namespace wl::cli {

// The sentences of a --unique run's slice, none written twice. Up to 2^64 combinations
// the run walks them in an order keyed by the seed, so shards of one seed share it and
// never make the same combination; beyond, it draws as a plain run does and draws again
// on a repeat. Throws Error("Interrupted") when a stop signal arrives.
class UniqueRun {
public:
    UniqueRun(const std::vector<const LineArray*>& files, const CommandOptions& options,
              std::uint64_t seed, Slice slice, SentenceWriter& writer);

    BatchResult run(OutputFile& out, Progress& progress);

private:
    BatchResult runPermuted(std::uint64_t combinations, OutputFile& out, Progress& progress);
    BatchResult runRetry(OutputFile& out, Progress& progress);
    BatchResult runRetryByLines(const FirstLines& first, OutputFile& out, Progress& progress);
    std::optional<FirstLines> firstLinesWorthFinding() const;

    const std::vector<const LineArray*>& m_files;
    const CommandOptions& m_options;
    std::uint64_t m_seed;
    Slice m_slice;
    SentenceWriter& m_writer;
};

}  // namespace wl::cli
