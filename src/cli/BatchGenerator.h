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

// The generating loop of wordloom-generate. Sentences are drawn and joined by the
// window's rules (one draw per file per sentence, in the files' order), so a seeded run
// gives the window's sentences; rows are made straight into the output as they are
// drawn. Throws Error("Interrupted") when a stop signal arrives.
class BatchGenerator {
public:
    // At or below this many combinations --unique walks them all in a random order
    // rather than drawing and retrying: cheap to walk, and the only way to be sure
    // that every distinct sentence was found when the files allow fewer than asked.
    static constexpr std::uint64_t kWalkAllLimit = std::uint64_t{1} << 24;
    // --unique also walks when the combinations are fewer than this many times the
    // count: retries would then grow slow towards the end of the run.
    static constexpr std::uint64_t kWalkRatio = 16;
    // --unique draws and retries otherwise, and gives up after this many draws in a row
    // that repeat earlier sentences (files full of equal lines can get there).
    static constexpr std::uint64_t kGiveUpAfter = 100000;

    BatchGenerator(std::vector<const LineArray*> files, const CommandOptions& options,
                   RandomSource& random);

    // random must be seeded: the loop draws from a copy of its state, never reseeding.
    BatchResult run(OutputFile& out, Progress& progress);

    // The number of index combinations (the product of the line counts), or nullopt
    // when it does not fit 64 bits.
    std::optional<std::uint64_t> combinations() const;

private:
    BatchResult runPlain(OutputFile& out, Progress& progress);
    BatchResult runWalk(std::uint64_t combinations, OutputFile& out, Progress& progress);
    BatchResult runRetry(OutputFile& out, Progress& progress);

    std::vector<const LineArray*> m_files;
    const CommandOptions& m_options;
    RandomSource& m_random;
    SentenceWriter m_writer;
};

}  // namespace wl::cli
