// SPDX-License-Identifier: MIT
#pragma once

namespace wl {

// A write to a pipe or FIFO whose reader has gone must fail with EPIPE, which the
// writer reports with the path like any other write error, and not end the program
// (with every result in the window) by SIGPIPE. Called first thing in main().
void IgnoreBrokenPipeSignal();

// A write past the file size limit (ulimit -f) must fail with EFBIG, reported with the
// path, the unfinished file thrown away and the target left as it was, not end the
// program by SIGXFSZ with no word. Called first thing in main().
void IgnoreFileSizeSignal();

// A parent may start the program with SIGCHLD ignored, which lasts across exec: the
// kernel then reaps every child at its end and no exit status can be read. Called before
// starting a child whose answer matters; a handler someone installed is left alone.
void KeepChildExitStatus();

}  // namespace wl
