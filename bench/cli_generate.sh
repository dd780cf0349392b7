#!/usr/bin/env bash
# wordloom-generate against its coreutils peer, in the same run on the same files:
#  1. 1,000,000 sentences from five files of 20,000 lines, text with CR LF, to a file,
#     beside paste -d' ' over five shuf -rn 1000000 piped through sed 's/$/\r/'
#     (target: ratio <= 1.0);
#  2. 10,000,000 sentences to /dev/null: peak resident memory (target: < 30 MB);
#  3. --unique 1,000,000 sentences beside the plain run (target: ratio <= 3.0).
# Each time is the best of three, ours and the peer's taken in turn.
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

now() { date +%s.%N; }
# Wall seconds of one run of "$@".
seconds() {
    local start end
    start=$(now)
    "$@"
    end=$(now)
    echo "$end - $start" | bc -l
}
min() { if (( $(echo "$1 < $2" | bc -l) )); then echo "$1"; else echo "$2"; fi; }
fmt() { printf '%.3f' "$1"; }

peer() {
    paste -d' ' <(shuf -rn 1000000 w1.txt) <(shuf -rn 1000000 w2.txt) <(shuf -rn 1000000 w3.txt) \
        <(shuf -rn 1000000 w4.txt) <(shuf -rn 1000000 w5.txt) | sed 's/$/\r/' > peer.txt
}
ours() { "$G" -n 1000000 -o ours.txt "${files[@]}"; }
unique() { "$G" --unique -n 1000000 -o unique.txt "${files[@]}"; }

status=0
check() {  # name value op target
    if (( $(echo "$2 $3 $4" | bc -l) )); then echo "   target $3 $4: met"; else
        echo "   target $3 $4: MISSED"; status=1; fi
}

best_ours=999; best_peer=999; best_unique=999
for round in 1 2 3; do
    best_ours=$(min "$best_ours" "$(seconds ours)")
    best_peer=$(min "$best_peer" "$(seconds peer)")
    best_unique=$(min "$best_unique" "$(seconds unique)")
done
[ "$(wc -l < ours.txt)" -eq 1000000 ] && [ "$(wc -l < peer.txt)" -eq 1000000 ] &&
    [ "$(sort -u unique.txt | wc -l)" -eq 1000000 ] || { echo "wrong output" >&2; exit 1; }

ratio=$(echo "$best_ours / $best_peer" | bc -l)
echo "1M sentences, 5 files x 20,000 lines, text CR LF to a file:"
echo "   wordloom-generate -n 1000000 -o FILE   $(fmt "$best_ours") s"
echo "   paste -d' ' <(shuf -rn 1000000 ...)x5 | sed 's/\$/\\r/' > FILE   $(fmt "$best_peer") s"
echo "   ratio $(fmt "$ratio")"
check ratio "$ratio" "<=" 1.0

rss_kb=$(/usr/bin/time -f '%M' "$G" -n 10000000 "${files[@]}" 2>&1 >/dev/null | tail -n 1)
rss_mb=$(echo "$rss_kb / 1024" | bc -l)
echo "10M sentences to /dev/null: peak resident memory $(fmt "$rss_mb") MB"
check rss "$rss_mb" "<" 30

uratio=$(echo "$best_unique / $best_ours" | bc -l)
echo "--unique 1M sentences: $(fmt "$best_unique") s, $(fmt "$uratio") x the plain run"
check unique "$uratio" "<=" 3.0
exit $status
