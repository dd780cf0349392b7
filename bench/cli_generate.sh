#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wordloom-generate against its coreutils peer, in the same run on the same files:
#  1. 1,000,000 sentences from five files of 20,000 lines, text with CR LF, to a file,
#     beside paste -d' ' over five shuf -rn 1000000 piped through sed 's/$/\r/'
#     (target: ratio <= 1.0);
#  2. 10,000,000 sentences to /dev/null: peak resident memory (target: < 30 MB);
#  3. --unique with 1,000,000 sentences beside the plain run (target: ratio <= 3.0);
#  4. --secure with 1,000,000 sentences beside the plain run (target: ratio <= 2.0).
# Each time is the best of five wall-clock runs, ours and the peer's taken in turn, so
# a busy machine slows both alike.
set -euo pipefail
G="${BIN:?BIN must name the folder of the Release binaries}/wordloom-generate"
[ -x "$G" ] || { echo "missing $G" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
files=()
for i in 1 2 3 4 5; do
    # Words of 3 to 9 letters, the same every run.
    awk -v seed="$i" 'BEGIN { srand(seed); for (n = 0; n < 20000; n++) { w = "";
        len = 3 + int(rand() * 7); for (c = 0; c < len; c++) w = w sprintf("%c", 97 + int(rand() * 26));
        print w } }' > "w$i.txt"
    files+=("w$i.txt")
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
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }

peer() {
    paste -d' ' <(shuf -rn 1000000 w1.txt) <(shuf -rn 1000000 w2.txt) <(shuf -rn 1000000 w3.txt) \
        <(shuf -rn 1000000 w4.txt) <(shuf -rn 1000000 w5.txt) | sed 's/$/\r/' > peer.txt
}
ours() { "$G" -n 1000000 -o ours.txt "${files[@]}"; }
unique() { "$G" --unique -n 1000000 -o unique.txt "${files[@]}"; }
secure() { "$G" --secure -n 1000000 -o secure.txt "${files[@]}"; }

status=0
check() {  # value op target
    if awk -v v="$1" -v t="$3" "BEGIN { exit !(v $2 t) }"; then
        echo "   target $2 $3: met"
    else
        echo "   target $2 $3: MISSED"
        status=1
    fi
}

best_ours=999; best_peer=999; best_unique=999; best_secure=999
for round in 1 2 3 4 5; do
    best_ours=$(min "$best_ours" "$(seconds ours)")
    best_peer=$(min "$best_peer" "$(seconds peer)")
    best_unique=$(min "$best_unique" "$(seconds unique)")
    best_secure=$(min "$best_secure" "$(seconds secure)")
done
if [ "$(wc -l < ours.txt)" -ne 1000000 ] || [ "$(wc -l < peer.txt)" -ne 1000000 ] ||
    [ "$(sort -u unique.txt | wc -l)" -ne 1000000 ] || [ "$(grep -vc $'\r$' ours.txt)" -ne 0 ] ||
    [ "$(wc -l < secure.txt)" -ne 1000000 ]; then
    echo "wrong output" >&2
    exit 1
fi

ratio=$(calc "$best_ours / $best_peer")
echo "1M sentences, 5 files x 20,000 lines, text CR LF to a file (best of 5):"
echo "   wordloom-generate -n 1000000 -o FILE W1..W5                  $best_ours s"
echo "   paste -d' ' <(shuf -rn 1000000 W1)..(W5) | sed 's/\$/\\r/' > FILE  $best_peer s"
echo "   ratio $ratio"
check "$ratio" "<=" 1.0

rss_kb=$(/usr/bin/time -f '%M' "$G" -n 10000000 "${files[@]}" 2>&1 >/dev/null | tail -n 1)
echo "10M sentences to /dev/null: peak resident memory $(calc "$rss_kb / 1024") MB"
check "$(calc "$rss_kb / 1024")" "<" 30

uratio=$(calc "$best_unique / $best_ours")
unique_kb=$(/usr/bin/time -f '%M' "$G" --unique -n 1000000 "${files[@]}" 2>&1 >/dev/null | tail -n 1)
echo "--unique 1M sentences: $best_unique s, $uratio x the plain run" \
    "(peak resident memory $(calc "$unique_kb / 1024") MB)"
check "$uratio" "<=" 3.0

sratio=$(calc "$best_secure / $best_ours")
echo "--secure 1M sentences: $best_secure s, $sratio x the plain run"
check "$sratio" "<=" 2.0
exit $status
