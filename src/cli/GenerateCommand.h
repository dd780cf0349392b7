// SPDX-License-Identifier: MIT
#pragma once

namespace wl::cli {

// wordloom-generate: parses the arguments, runs, and returns the exit status. Every
// failure is one line on standard error.
int RunGenerateCommand(int argc, char** argv);

}  // namespace wl::cli
