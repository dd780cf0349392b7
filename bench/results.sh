#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The results list's exports: both files against a safe write of the same bytes, and
# the clipboard copy of every row.
set -euo pipefail
status=0
"$BIN/results_export" || status=1
QT_QPA_PLATFORM=offscreen "$BIN/results_clipboard" || status=1
exit $status
