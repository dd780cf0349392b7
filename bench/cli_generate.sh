#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wordloom-generate beside the machine's limit and beside coreutils, on the same files in
# the same run. The limit is generate_reference, a plain C loop of the same algorithm;
# with the same seed it writes the same bytes, which every round checks with cmp.
#  1. 1,000,000 sentences from five files of 20,000 lines, text with CR LF, to a file:
#     ratio to the C reference (target <= 1.5) and to paste -d' ' over five
#     shuf -rn 1000000 piped through sed 's/$/\r/' (target <= 0.3);
#  2. 10,000,000 sentences to /dev/null: peak resident memory (target < 30 MB);
#  3. --unique with 1,000,000 sentences beside the plain run (target <= 1.5);
#  4. big files, 1,000,000 sentences to a file: from one file of 100 MB (12,500,000
#     lines) beside the C reference and shuf -rn 1000000; from five files of 1,000,000
#     lines beside the C reference and paste+shuf+sed;
#  5. --secure with 1,000,000 sentences beside the plain run (target <= 2.0);
#  6. 10,000,000 sentences to /dev/null on two threads beside one (target: -j 2 at least
#     1.7 times the speed of -j 1), and the peak resident memory of each (< 30 MB);
#     beside it, what two cores give the C reference run as two processes at once;
#  7. the same run as 4 shards run one after another beside the single run (<= 1.1).
# The runs beside the C reference are made on one thread (-j 1), as the reference is.
# Every figure is the median of five rounds; 6 and 7 are made three times a round, and
# theirs of fifteen turns. In a round (a turn) ours and its peers run in turn, so a busy
# machine slows them alike, and each ratio is taken within its round (its turn).
set -euo pipefail
source "$(dirname "$0")/lib/word_lists.sh"
G="${BIN:?BIN must name the folder of the Release binaries}/wordloom-generate"
R="$BIN/generate_reference"
for program in "$G" "$R"; do
    [ -x "$program" ] || { echo "missing $program" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
small=()
for i in 1 2 3 4 5; do
    letters 20000 "$i" > "s$i.txt"
    small+=("s$i.txt")
done
words 12500000 0 > big.txt
five=()
for i in 1 2 3 4 5; do
    words 1000000 "$i" > "w$i.txt"
    five+=("w$i.txt")
done

calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
# Wall seconds of one run of "$@".
seconds() {
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    calc "($end - $start) / 1e9"
}
median() {  # of the numbers on standard input
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
# The median of the per-round (per-turn) ratios of two timings.
ratio() { paste "t_$1" "t_$2" | awk '{ printf "%.3f\n", $1 / $2 }' | median; }
time_of() { median < "t_$1"; }

peer_paste() {  # peer_paste COUNT FILE...
    local count=$1
    shift
    local inputs=()
    for f in "$@"; do inputs+=("<(shuf -rn $count $f)"); done
    eval "paste -d' ' ${inputs[*]}" | sed 's/$/\r/'
}

seed=0
small_ours() { "$G" -j 1 --seed "$seed" -n 1000000 -o ours.txt "${small[@]}"; }
small_ref() { "$R" "$seed" 1000000 "${small[@]}" > ref.txt; }
small_peer() { peer_paste 1000000 "${small[@]}" > peer.txt; }
small_unique() { "$G" -j 1 --unique --seed "$seed" -n 1000000 -o unique.txt "${small[@]}"; }
small_secure() { "$G" --secure -n 1000000 -o secure.txt "${small[@]}"; }
big_ours() { "$G" -j 1 --seed "$seed" -n 1000000 -o ours.txt big.txt; }
big_ref() { "$R" "$seed" 1000000 big.txt > ref.txt; }
big_peer() { shuf -rn 1000000 big.txt > peer.txt; }
five_ours() { "$G" -j 1 --seed "$seed" -n 1000000 -o ours.txt "${five[@]}"; }
five_ref() { "$R" "$seed" 1000000 "${five[@]}" > ref.txt; }
five_peer() { peer_paste 1000000 "${five[@]}" > peer.txt; }
ten_one() { "$G" -j 1 --seed "$seed" -n 10000000 -o /dev/null "${small[@]}"; }
ten_two() { "$G" -j 2 --seed "$seed" -n 10000000 -o /dev/null "${small[@]}"; }
# The machine's own limit for two cores: the C reference making 5M twice at the same
# time, beside it making 10M once.
ref_one() { "$R" "$seed" 10000000 "${small[@]}" > /dev/null; }
ref_two() {
    local other
    "$R" "$seed" 5000000 "${small[@]}" > /dev/null &
    other=$!
    "$R" "$((seed + 1))" 5000000 "${small[@]}" > /dev/null
    wait "$other"
}
ten_shards() {
    for k in 1 2 3 4; do "$G" -j 1 --seed "$seed" -n 10000000 --shard "$k/4" -o /dev/null "${small[@]}"; done
}

# Each timed run starts with nothing left to write back from the run before it: the
# peers write their files without syncing them, and the disk would still be busy with
# those bytes while the next run syncs its own.
timed() {  # timed RUN: appends the seconds of RUN to t_RUN
    sync
    echo "$(seconds "$1")" >> "t_$1"
}

same_bytes() {  # the run of ours and the reference's, same seed
    cmp -s ours.txt ref.txt || { echo "wordloom-generate and the C reference differ ($1, seed $seed)" >&2; exit 1; }
}

for round in 1 2 3 4 5; do
    seed=$round
    for run in small_ours small_ref small_peer small_unique small_secure; do timed "$run"; done
    same_bytes "5 x 20,000 lines"
    if [ "$(wc -l < peer.txt)" -ne 1000000 ] || [ "$(sort -u unique.txt | wc -l)" -ne 1000000 ] ||
        [ "$(grep -vc $'\r$' ours.txt)" -ne 0 ] || [ "$(wc -l < secure.txt)" -ne 1000000 ]; then
        echo "wrong output" >&2
        exit 1
    fi
    for run in big_ours big_ref big_peer; do timed "$run"; done
    same_bytes "100 MB file"
    for run in five_ours five_ref five_peer; do timed "$run"; done
    same_bytes "5 x 1,000,000 lines"
    # These runs take a few tenths of a second, where one slow moment of the machine
    # moves a ratio by a tenth: three turns a round give fifteen ratios for the median.
    for turn in 1 2 3; do
        for run in ten_one ten_two ten_shards ref_one ref_two; do timed "$run"; done
    done
done

status=0
check() {  # value op target
    if awk -v v="$1" -v t="$3" "BEGIN { exit !(v $2 t) }"; then
        echo "   target $2 $3: met"
    else
        echo "   target $2 $3: MISSED"
        status=1
    fi
}

echo "1. 1M sentences, 5 files x 20,000 lines, text CR LF to a file (medians of 5 rounds; bytes equal to the reference's):"
echo "   wordloom-generate --seed S -n 1000000 -o FILE W1..W5           $(time_of small_ours) s"
echo "   generate_reference S 1000000 W1..W5 > FILE (plain C)          $(time_of small_ref) s"
echo "   paste -d' ' <(shuf -rn 1000000 W1)..(W5) | sed 's/\$/\\r/' > FILE  $(time_of small_peer) s"
r=$(ratio small_ours small_ref)
echo "   ratio to the C reference $r"
check "$r" "<=" 1.5
r=$(ratio small_ours small_peer)
echo "   ratio to paste+shuf+sed $r"
check "$r" "<=" 0.3

rss_kb=$(/usr/bin/time -f '%M' "$G" -n 10000000 "${small[@]}" 2>&1 >/dev/null | tail -n 1)
echo "2. 10M sentences to /dev/null: peak resident memory $(calc "$rss_kb / 1024") MB"
check "$(calc "$rss_kb / 1024")" "<" 30

unique_kb=$(/usr/bin/time -f '%M' "$G" --unique -n 1000000 "${small[@]}" 2>&1 >/dev/null | tail -n 1)
r=$(ratio small_unique small_ours)
echo "3. --unique 1M sentences: $(time_of small_unique) s, $r x the plain run" \
    "(peak resident memory $(calc "$unique_kb / 1024") MB)"
check "$r" "<=" 1.5

echo "4. big files, 1M sentences to a file (medians of 5 rounds; bytes equal to the reference's):"
echo "   one file of 100 MB, 12,500,000 lines:"
echo "     wordloom-generate $(time_of big_ours) s, generate_reference $(time_of big_ref) s," \
    "shuf -rn 1000000 $(time_of big_peer) s"
echo "     ratio to the C reference $(ratio big_ours big_ref), to shuf $(ratio big_ours big_peer)"
echo "   five files of 1,000,000 lines:"
echo "     wordloom-generate $(time_of five_ours) s, generate_reference $(time_of five_ref) s," \
    "paste+shuf+sed $(time_of five_peer) s"
echo "     ratio to the C reference $(ratio five_ours five_ref), to paste+shuf+sed $(ratio five_ours five_peer)"
r=$(ratio small_secure small_ours)
echo "5. --secure 1M sentences: $(time_of small_secure) s, $r x the plain run"
check "$r" "<=" 2.0

r=$(ratio ten_one ten_two)
echo "6. 10M sentences to /dev/null (medians of 15 turns): -j 1 $(time_of ten_one) s, -j 2 $(time_of ten_two) s;" \
    "-j 2 is $r x the speed of -j 1"
check "$r" ">=" 1.7
echo "   the machine's limit: two C reference processes at once make 2 x 5M" \
    "$(ratio ref_one ref_two) x as fast as one makes 10M"
for jobs in 1 2; do
    kb=$(/usr/bin/time -f '%M' "$G" -j "$jobs" -n 10000000 -o /dev/null "${small[@]}" 2>&1 >/dev/null | tail -n 1)
    echo "   -j $jobs: peak resident memory $(calc "$kb / 1024") MB"
    check "$(calc "$kb / 1024")" "<" 30
done
r=$(ratio ten_shards ten_one)
echo "7. the same 10M run as 4 shards (-j 1) one after another: $(time_of ten_shards) s," \
    "$r x the single run"
check "$r" "<=" 1.1
exit $status
