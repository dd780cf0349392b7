// SPDX-License-Identifier: MIT
#pragma once

#include "cli/BatchRun.h"
#include "cli/CommandOptions.h"
#include "cli/OutputFile.h"
#include "cli/Progress.h"
#include "cli/SentenceWriter.h"
#include "generate/LineArray.h"

#include <optional>
#include <vector>

namespace wl::cli {

// Makes the sentences of slice on up to `threads` threads, a block of kBlockSentences
// each, and writes them in block order: every block is made by its own stream, so the
// bytes are a plain run's whichever thread made it. nullopt when the system starts no
// thread at all (a limit on processes or on address space): the caller makes the run
// itself. model is a writer of the run, whose longest row sizes the pieces. Throws
// Error("Interrupted") when a stop signal arrives.
std::optional<BatchResult> RunThreaded(const std::vector<const LineArray*>& files,
                                       const CommandOptions& options, std::uint64_t seed,
                                       Slice slice, unsigned threads, const SentenceWriter& model,
                                       OutputFile& out, Progress& progress);

}  // namespace wl::cli
