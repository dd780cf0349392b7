#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# "Start Generating" beside paste+shuf; see bench_generate.cpp.
set -euo pipefail
"$BIN/bench_generate"
