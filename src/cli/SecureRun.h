// SPDX-License-Identifier: MIT
#pragma once

#include "cli/BatchRun.h"
#include "cli/CommandOptions.h"
#include "cli/OutputFile.h"
#include "cli/Progress.h"
#include "generate/LineArray.h"

#include <vector>

namespace wl::cli {

// The generating loop of a --secure run: every pick comes from the system's secure
// random source as an unbiased whole number, so a sentence is worth exactly the bits
// --stats shows. The sentences are joined as the window joins them. With --unique a
// repeat is drawn again; when every combination was written the run ends short, and
// after kGiveUpAfter repeats in a row it gives up.
// Throws Error("Interrupted") when a stop signal arrives.
BatchResult RunSecure(const std::vector<const LineArray*>& files, const CommandOptions& options,
                      OutputFile& out, Progress& progress);

}  // namespace wl::cli
