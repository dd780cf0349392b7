#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# From process start to the window shown, offscreen, with an empty settings store (a
# first run, which also writes the count) and with a filled one; beside an empty QWidget
# shown by the same Qt. Median of 15 runs each; see settings_startup.cpp.
set -euo pipefail
export QT_QPA_PLATFORM=offscreen
runs=15
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$work/run
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
measure() {  # measure <XDG_CONFIG_HOME or "fresh"> [--bare]
    local config=$1
    shift
    for _ in $(seq $runs); do
        if [ "$config" = fresh ]; then
            rm -rf "$work/fresh"
            mkdir -p "$work/fresh"
            config_dir=$work/fresh
        else
            config_dir=$config
        fi
        XDG_CONFIG_HOME=$config_dir WORDLOOM_BENCH_START_NS=$(date +%s%N) \
            "$BIN/settings_startup" "$@"
    done | median
}

mkdir -p "$work/filled"
XDG_CONFIG_HOME=$work/filled WORDLOOM_BENCH_START_NS=$(date +%s%N) "$BIN/settings_startup" >/dev/null
bare=$(measure "$work/filled" --bare)
first=$(measure fresh)
filled=$(measure "$work/filled")
echo "settings_startup: process start to window shown, offscreen (target: under 300 ms; median of $runs)"
awk -v b="$bare" -v f="$first" -v w="$filled" 'BEGIN {
    printf "  %-32s %7.1f ms  (%.2fx the bare window)\n", "first run, empty store", f, f / b
    printf "  %-32s %7.1f ms  (%.2fx the bare window)\n", "settings restored", w, w / b
    printf "  %-32s %7.1f ms\n", "an empty QWidget (same Qt)", b
    exit !(f < 300 && w < 300)
}'
