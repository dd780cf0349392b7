#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stored write per keystroke in the count field; see settings_keystroke.cpp.
set -euo pipefail
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
QT_QPA_PLATFORM=offscreen "$BIN/settings_keystroke"
