// SPDX-License-Identifier: MIT
#include "OutputFile.h"

#include "cli/StopSignals.h"
#include "platform/LocalText.h"

#include <unistd.h>

namespace wl::cli {

OutputFile::OutputFile(const QByteArray& path)
{
    setStopCheck(StopRequested);
    setTemporaryFileHook(RegisterTemporaryFile);
    // An empty path or "-" writes to the already open standard-output descriptor. Any other path
    // is opened by its raw bytes, with ShownName used only for messages.
    if (path.isEmpty() || path == "-")
        openDescriptor(STDOUT_FILENO, QStringLiteral("standard output"));
    else
        open(path, ShownName(path));
}

}  // namespace wl::cli
