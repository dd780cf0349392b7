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
echo "settings: the package's maintainer follows the support address unless set"
