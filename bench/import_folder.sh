#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The folder import of a generated tree, timed beside find in the same run.
set -euo pipefail
"$BIN/import_folder" 3
