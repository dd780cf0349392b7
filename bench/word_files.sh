#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Big word files in the window's "Start Generating", beside coreutils on the same files
# in the same run (see word_files.cpp):
#  1. one file of 100 MB, 12,500,000 lines, 5 sentences: the first click beside
#     `shuf -rn 5 FILE` (target: ratio <= 0.6), its peak memory (target: the click's
#     growth <= 1.5x the file), and a second click on the unchanged file (target: <= 20 ms);
#  2. five files of 1,000,000 lines, 32,767 sentences: the first click beside
#     paste -d' ' over five shuf -rn 32767 (target: ratio <= 0.8);
#  3. 100 MB of empty lines, 5 sentences: the click beside `wc -l` (target: <= wc -l
#     + 0.5 s) and its memory (target: the click's growth <= 6x the file).
# Each time is the best of three, ours and the peer's taken in turn; each of ours is a
# fresh process, so its first click reads the files.
set -euo pipefail
source "$(dirname "$0")/lib/word_lists.sh"
export QT_QPA_PLATFORM=offscreen
D="${BIN:?BIN must name the folder of the Release binaries}/word_files"
[ -x "$D" ] || { echo "missing $D" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$work/run
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
cd "$work"

words 12500000 0 > big.txt
for i in 1 2 3 4 5; do words 1000000 "$i" > "w$i.txt"; done
head -c 100000000 /dev/zero | tr '\0' '\n' > empty.txt
# The window keeps a file between clicks only once its last change is a little in the past.
sleep 2

calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
seconds() {  # wall seconds of one run of "$@"
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    calc "($end - $start) / 1e9"
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<< "$2"; }

status=0
check() {  # label value op target
    if awk -v v="$2" -v t="$4" "BEGIN { exit !(v $3 t) }"; then
        printf "   %-44s %10s   target %s %s: met\n" "$1" "$2" "$3" "$4"
    else
        printf "   %-44s %10s   target %s %s: MISSED\n" "$1" "$2" "$3" "$4"
        status=1
    fi
}

# ours COUNT FILE...: best first click, best second click, peak and base of the best run
ours_best() {
    best=""; best_first=999999; best_second=999999
    for _ in 1 2 3; do
        line=$("$D" "$@")
        first=$(field first_ms "$line")
        second=$(field second_ms "$line")
        best_second=$(min "$best_second" "$second")
        if awk -v a="$first" -v b="$best_first" 'BEGIN { exit !(a < b) }'; then
            best_first=$first
            best=$line
        fi
    done
}

peer_shuf() { shuf -rn 5 big.txt; }
peer_paste() {
    paste -d' ' <(shuf -rn 32767 w1.txt) <(shuf -rn 32767 w2.txt) <(shuf -rn 32767 w3.txt) \
        <(shuf -rn 32767 w4.txt) <(shuf -rn 32767 w5.txt)
}
peer_wc() { wc -l < empty.txt; }
best_peer() {  # best_peer FUNCTION: best of three, in seconds
    local b=999
    for _ in 1 2 3; do b=$(min "$b" "$(seconds "$1")"); done
    echo "$b"
}

# run_case TITLE PEER_LABEL PEER_FUNCTION FILE COUNT FILE...: times the peer and ours,
# prints both and the memory; sets peer, best_first, best_second, growth, size_kb
run_case() {
    local title=$1 label=$2 peer_function=$3
    size_kb=$(calc "$(stat -c %s "$4") / 1024")
    shift 4
    peer=$(best_peer "$peer_function")
    ours_best "$@"
    growth=$(calc "$(field peak_kb "$best") - $(field base_kb "$best")")
    echo "$title (best of 3):"
    printf "   %-41s %s ms\n" "$label" "$(calc "$peer * 1000")"
    printf "   %-41s %s ms (second click %s ms)\n" "first click, window" "$best_first" "$best_second"
    echo "   process peak $(calc "$(field peak_kb "$best") / 1024") MB, before the click" \
        "$(calc "$(field base_kb "$best") / 1024") MB, first file $(calc "$size_kb / 1024") MB"
}

run_case "1. one file of 100 MB, 12,500,000 lines, 5 sentences" "shuf -rn 5 FILE" peer_shuf \
    big.txt 5 big.txt
check "first click / shuf" "$(calc "$best_first / ($peer * 1000)")" "<=" 0.6
check "peak growth of the click / file size" "$(calc "$growth / $size_kb")" "<=" 1.5
check "second click, unchanged file (ms)" "$best_second" "<=" 20

run_case "2. five files of 1,000,000 lines, 32,767 sentences" \
    "paste -d' ' <(shuf -rn 32767 W1)..(W5)" peer_paste w1.txt 32767 w1.txt w2.txt w3.txt w4.txt w5.txt
check "first click / paste+shuf" "$(calc "$best_first / ($peer * 1000)")" "<=" 0.8

run_case "3. 100 MB of empty lines, 5 sentences" "wc -l < FILE" peer_wc empty.txt 5 empty.txt
check "first click - wc -l (ms)" "$(calc "$best_first - $peer * 1000")" "<=" 500
check "peak growth of the click / file size" "$(calc "$growth / $size_kb")" "<=" 6
check "process peak / file size" "$(calc "$(field peak_kb "$best") / $size_kb")" "<=" 6
exit $status
