#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a desktop user gets: the
# program and what it looks for in lib/wordloom, the two launchers in bin (started
# through a link from elsewhere, as a menu or a user's ~/bin would), the desktop entry
# and the icon theme files.
#
# Usage: tests/e2e/check_install.sh BUILD_DIR
# Exits 77 (skipped) after every other check when desktop-file-validate is missing.
set -euo pipefail
source "$(dirname "$0")/stop_started.sh"
build=${1:?usage: check_install.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/wordloom-install.XXXXXX")
app_pid=""
cleanup() {
    stop_started "$app_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "install: FAILED: $*" >&2
    exit 1
}

prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install"
}

lib=$prefix/lib/wordloom
for f in bin/wordloom bin/wordloom-generate lib/wordloom/wordloom lib/wordloom/wordloom-generate; do
    [ -x "$prefix/$f" ] || fail "$f is missing or not executable"
done
for f in lib/wordloom/HAND-M.CUR lib/wordloom/drag.ico lib/wordloom/wordloom.ico \
         share/applications/wordloom.desktop share/icons/hicolor/scalable/apps/wordloom.svg; do
    [ -s "$prefix/$f" ] || fail "$f is missing"
done
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/wordloom.png
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    # Bytes 16..23 of a PNG are its width and height, big-endian.
    dims=$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')
    [ "$dims" = "$(printf '%08x%08x' "$size" "$size")" ] ||
        fail "the ${size}x${size} icon is not ${size} pixels square (header $dims)"
done
for f in share/man/man1/wordloom.1 share/man/man1/wordloom-generate.1 \
         share/bash-completion/completions/wordloom-generate; do
    [ -s "$prefix/$f" ] || fail "$f is missing"
done
samples=(
    "$lib"/Samples/*.txt
)
[ -e "${samples[0]}" ] || fail "no sample files in $lib/Samples"

# The launchers, reached through a link in another folder.
mkdir -p "$work/elsewhere"
ln -s "$prefix/bin/wordloom-generate" "$work/elsewhere/wordloom-generate"
ln -s "$prefix/bin/wordloom" "$work/elsewhere/wordloom"
out=$("$work/elsewhere/wordloom-generate" -n 3 --seed 7 "${samples[@]}") ||
    fail "wordloom-generate through its launcher"
[ "$(printf '%s' "$out" | tr -cd '\r' | wc -c)" = 3 ] ||
    fail "wordloom-generate -n 3 gave no three CR LF lines: $out"

# The window through its launcher, with a fresh settings folder: it is running a moment
# later and has recorded a non-empty sample list, so it found lib/wordloom/Samples.
mkdir -p "$work/config"
XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$work/elsewhere/wordloom" >"$work/program.log" 2>&1 &
app_pid=$!
ini="$work/config/Calderwick/Wordloom Phrase Weaver Working From Word Lists Kit.ini"
for _ in $(seq 1 300); do
    grep -q '^Snapshot=.' "$ini" 2>/dev/null && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the installed program ended at start"; }
    sleep 0.1
done
grep -q '^Snapshot=.' "$ini" 2>/dev/null || fail "the installed program recorded no sample files in $ini"
kill -0 "$app_pid" 2>/dev/null || fail "the installed program ended at start"

if ! command -v desktop-file-validate >/dev/null; then
    echo "install: layout, launchers and start checked; desktop-file-validate not installed, entry not validated"
    exit 77
fi
desktop-file-validate "$prefix/share/applications/wordloom.desktop" ||
    fail "desktop-file-validate rejects wordloom.desktop"
grep -q '^Categories=.*Utility;.*TextTools;' "$prefix/share/applications/wordloom.desktop" ||
    fail "wordloom.desktop is not in Utility and TextTools"
echo "install: layout, launchers, start and desktop entry checked"
