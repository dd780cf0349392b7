#!/usr/bin/env bash
# "Start Generating" beside paste+shuf; see bench_generate.cpp.
set -euo pipefail
"$BIN/bench_generate"
