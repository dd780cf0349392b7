#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a scratch prefix and checks what a desktop user gets: the
# program in lib/wordloom, what it looks for beside itself in share/wordloom (reached
# through relative links in lib/wordloom), the two launchers in bin (started through a
# link from elsewhere, as a menu or a user's ~/bin would), the desktop entry, the
# AppStream metainfo and the icons under the application id, the copyright file, and the
# man pages and bash completion when the tree has them; not what only the package adds.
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

app_id=io.github.wordloom.wordloom
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
lib=$prefix/lib/wordloom
data=$prefix/share/wordloom
doc=$prefix/share/doc/wordloom
for f in bin/wordloom bin/wordloom-generate lib/wordloom/wordloom lib/wordloom/wordloom-generate; do
    [ -x "$prefix/$f" ] || fail "$f is missing or not executable"
done
for f in share/wordloom/HAND-M.CUR share/wordloom/drag.ico share/wordloom/wordloom.ico \
         share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app_id.svg \
         share/doc/wordloom/copyright; do
    [ -s "$prefix/$f" ] || fail "$f is missing"
done
# The program looks beside itself; the links there must lead into share/wordloom
# relative to themselves, so that the tree works under any prefix.
for name in HAND-M.CUR drag.ico wordloom.ico Samples; do
    [ -L "$lib/$name" ] || fail "lib/wordloom/$name is no link"
    target=$(readlink "$lib/$name")
    [ "${target#/}" = "$target" ] || fail "lib/wordloom/$name is an absolute link: $target"
    [ "$(readlink -f "$lib/$name")" = "$(readlink -f "$data/$name")" ] ||
        fail "lib/wordloom/$name does not lead to share/wordloom/$name"
done
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    # Bytes 16..23 of a PNG are its width and height, big-endian.
    dims=$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')
    [ "$dims" = "$(printf '%08x%08x' "$size" "$size")" ] ||
        fail "the ${size}x${size} icon is not ${size} pixels square (header $dims)"
done

# The man pages compressed and the completion where bash-completion finds it, when the
# tree has them. The changelog and lintian's overrides are the package's, installed by
# debhelper: an install under a prefix of one's own gets neither.
[ ! -e "$doc/changelog.gz" ] || fail "the install holds the package's changelog"
[ ! -e "$prefix/share/lintian" ] || fail "the install holds lintian's overrides"
grep -q '^License: MIT$' "$doc/copyright" || fail "the copyright file names no MIT licence"
for page in wordloom.1 wordloom-generate.1; do
    [ -e "$source_dir/docs/man/$page" ] || continue
    gzip -t "$prefix/share/man/man1/$page.gz" 2>/dev/null || fail "share/man/man1/$page.gz is missing"
done
if [ -e "$source_dir/packaging/completion/wordloom-generate" ]; then
    [ -s "$prefix/share/bash-completion/completions/wordloom-generate" ] ||
        fail "the bash completion of wordloom-generate is missing"
fi

# The error box's support address is a build setting: the installed program carries it.
address=$(sed -n 's/^WORDLOOM_SUPPORT_ADDRESS:STRING=//p' "$build/CMakeCache.txt")
grep -qF "$address" "$lib/wordloom" || fail "the program does not carry the support address $address"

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
# later and has recorded a non-empty sample list, so it found lib/wordloom/Samples
# through its link.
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

entry=$prefix/share/applications/$app_id.desktop
grep -q "^Icon=$app_id\$" "$entry" || fail "$app_id.desktop does not name the icon $app_id"
grep -q '^Categories=.*Utility;.*TextTools;' "$entry" ||
    fail "$app_id.desktop is not in Utility and TextTools"
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the metainfo"; }
fi
if ! command -v desktop-file-validate >/dev/null; then
    echo "install: layout, launchers, documents and start checked; desktop-file-validate not installed, entry not validated"
    exit 77
fi
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $app_id.desktop"
echo "install: layout, launchers, documents, start, desktop entry and metainfo checked"
