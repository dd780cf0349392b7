#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# "Start Generating" with long rows beside wordloom-generate and paste+shuf; see long_rows.cpp.
set -euo pipefail
"$BIN/long_rows"
