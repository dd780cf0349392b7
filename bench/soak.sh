#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The soak run in the offscreen window: 200 cycles by default (scripts/bench), the full
# 1,000 with `BIN=build/bench/bin bench/soak.sh 1000`.
set -euo pipefail
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BIN/soak" "${1:-200}"
