// SPDX-License-Identifier: MIT
#pragma once

namespace wl::cli {

// Ctrl+C, a kill, or the terminal going away ask the command to stop. The handler only
// records the request; the writing loop sees it at the next row and leaves through the
// normal path, so a half-written temporary file is removed and nothing else is touched.
// A second signal while the first is still being handled removes the registered
// temporary file itself and ends the process at once, for a run stuck in a slow write.
void InstallStopHandlers();

// True once SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 or SIGALRM has arrived:
// each would otherwise end the process where it stands.
bool StopRequested();

// Throws Error("Interrupted") once a stop was asked for: what every long step calls
// between its pieces, so that a stop is seen within a fraction of a second in each.
void ThrowIfStopRequested();

// The signal that asked to stop (0 when none did).
int StopSignal();

// The temporary file that a second signal removes; nullptr for none. The text is copied
// into a fixed buffer, since the handler may not allocate.
void RegisterTemporaryFile(const char* path);

}  // namespace wl::cli
