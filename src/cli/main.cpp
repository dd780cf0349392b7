// SPDX-License-Identifier: MIT
#include "cli/GenerateCommand.h"

// Hands the command line to the generate command and returns its exit status.
int main(int argc, char** argv)
{
    return wl::cli::RunGenerateCommand(argc, argv);
}
