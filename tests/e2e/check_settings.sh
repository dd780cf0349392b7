#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the source tree in a scratch folder, as a packager would, and checks the
# package's Maintainer field: unless set on its own it names the support address, also
# after the address is changed in a folder configured before; set on its own, it stays.
#
# Usage: tests/e2e/check_settings.sh [CMAKE-ARGUMENTS...]
# The arguments (a generator, a prefix path) go to every configure.
set -euo pipefail
common=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wordloom-settings.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "settings: FAILED: $*" >&2
    exit 1
}

configure() {
    cmake -S "$source_dir" -B "$work/build" -DWORDLOOM_TESTS=OFF -DWORDLOOM_BENCH=OFF \
        ${common[@]+"${common[@]}"} "$@" \
        >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "configure $*"; }
}
maintainer() {
    sed -n 's/^Maintainer=//p' "$work/build/package-fields"
}
expect() {
    local when=$1 want=$2 got
    got=$(maintainer)
    [ "$got" = "$want" ] || fail "$when: the package's maintainer is \"$got\", not \"$want\""
}

configure
expect "by default" "The Wordloom authors <support@calderwick.example>"
configure -DWORDLOOM_SUPPORT_ADDRESS=help@example.org
expect "after the support address changed" "The Wordloom authors <help@example.org>"
configure "-DWORDLOOM_MAINTAINER=Jane Doe <jane@example.org>"
expect "set on its own" "Jane Doe <jane@example.org>"
configure -DWORDLOOM_SUPPORT_ADDRESS=desk@example.org
expect "set on its own, after the address changed" "Jane Doe <jane@example.org>"

# The metainfo's addresses and the copyright file's Source follow the home page, or are
# set on their own; a character XML takes for markup is written as text.
metainfo=$work/build/io.github.wordloom.wordloom.metainfo.xml
has() {
    grep -qF -- "$2" "$1" || fail "$(basename "$1") has no $2, but: $(grep -e '<url' -e '<image' -e '^Source' "$1")"
}
configure -DWORDLOOM_HOMEPAGE=https://github.com/someone/fork/
has "$metainfo" '<url type="homepage">https://github.com/someone/fork/</url>'
has "$metainfo" '<url type="bugtracker">https://github.com/someone/fork/issues</url>'
has "$metainfo" '<image>https://raw.githubusercontent.com/someone/fork/main/docs/screenshot.png</image>'
grep -qxF 'Source: https://github.com/someone/fork/' "$work/build/copyright" ||
    fail "the copyright file's source is not the home page"
configure '-DWORDLOOM_HOMEPAGE=https://example.org/w?a=1&b=<2>'
has "$metainfo" '<url type="homepage">https://example.org/w?a=1&amp;b=&lt;2&gt;</url>'
has "$metainfo" '<image>https://example.org/w?a=1&amp;b=&lt;2&gt;/raw/main/docs/screenshot.png</image>'
configure -DWORDLOOM_HOMEPAGE=https://example.org/wl -DWORDLOOM_BUG_TRACKER=https://bugs.example.org/wl \
    -DWORDLOOM_SCREENSHOT=https://example.org/shot.png
has "$metainfo" '<url type="bugtracker">https://bugs.example.org/wl</url>'
has "$metainfo" '<image>https://example.org/shot.png</image>'
grep -qxF 'Source: https://example.org/wl' "$work/build/copyright" ||
    fail "the copyright file's source is not the home page"

# debian/rules hands the settings in its environment to the configure step, and the
# fields CMake worked out to the package's control file, exactly as they are: a quote
# or a dollar sign in them is the configure step's to judge, never the shell's.
stub="$work/stub"
mkdir -p "$stub" "$work/fields"
for tool in dh_auto_configure dh_gencontrol; do
    printf '#!/bin/sh\nprintf "%%s\\n" "$@"\n' >"$stub/$tool"
    chmod +x "$stub/$tool"
done
odd_maintainer='Jane "JJ" O'"'"'Doe <jane@example.org>'
odd_homepage='https://example.org/$HOME/a,b'
printf 'Maintainer=%s\nHomepage=%s\n' "$odd_maintainer" "$odd_homepage" >"$work/fields/package-fields"
got=$(cd "$source_dir" && PATH="$stub:$PATH" WORDLOOM_MAINTAINER="$odd_maintainer" \
    WORDLOOM_HOMEPAGE="$odd_homepage" make -s -f debian/rules BUILDDIR="$work/fields" \
    override_dh_auto_configure override_dh_gencontrol 2>&1) || fail "debian/rules: $got"
for want in "-DWORDLOOM_MAINTAINER=$odd_maintainer" "-DWORDLOOM_HOMEPAGE=$odd_homepage" \
    "-DMaintainer=$odd_maintainer" "-DHomepage=$odd_homepage"; do
    grep -qxF -- "$want" <<<"$got" || fail "debian/rules does not pass on $want, but: $got"
done
echo "settings: the package's maintainer follows the support address unless set"
