#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package into a freshly bootstrapped, minimal Debian 12 (no
# recommended packages, so only what the package declares comes in), then runs the
# end-to-end test against the program installed there: it starts, finds its sample
# files under /usr/lib/wordloom and saves what it made. Needs root and Debian's archive;
# takes a few minutes, so scripts/test does not run it.
#
# Usage: tests/e2e/fresh_debian.sh [PACKAGE.deb]   (default: build/package/wordloom_*.deb)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deb=${1:-}
if [ -z "$deb" ]; then
    deb=$(ls -1 "$root"/build/package/wordloom_*.deb 2>/dev/null | tail -n 1)
fi
[ -f "$deb" ] || { echo "fresh: no package; build one with scripts/package" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "fresh: needs root (debootstrap, chroot, mount)" >&2; exit 1; }
"$root/scripts/deps" debootstrap

base=$(mktemp -d /tmp/wordloom-fresh.XXXXXX)
system=$base/debian
mounted=()
cleanup() {
    local status=$?
    # Unmount before removing anything: the system's /tmp is the host's /tmp.
    local m
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        m=${mounted[i]}
        umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    done
    if mount | grep -q " $system/"; then
        echo "fresh: $system is still mounted; left in place" >&2
    else
        rm -rf --one-file-system "$base"
    fi
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "fresh: bootstrapping Debian 12 into $system"
debootstrap --variant=minbase bookworm "$system" http://deb.debian.org/debian >"$base/debootstrap.log" 2>&1 ||
    { tail -20 "$base/debootstrap.log" >&2; echo "fresh: debootstrap failed" >&2; exit 1; }
mount -t proc proc "$system/proc" && mounted+=("$system/proc")
# The program finds its folder through /proc/self/exe; the X socket and the test's
# scratch folders live in /tmp, shared with the host.
mount --bind /tmp "$system/tmp" && mounted+=("$system/tmp")
cp /etc/resolv.conf "$system/etc/resolv.conf"
cp "$deb" "$system/root/"

echo "fresh: apt-get install ./$(basename "$deb") --no-install-recommends"
chroot "$system" sh -c "cd /root && apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ./$(basename "$deb")" \
    >"$base/install.log" 2>&1 ||
    { tail -20 "$base/install.log" >&2; echo "fresh: the package did not install" >&2; exit 1; }
chroot "$system" dpkg-query -W -f='fresh: installed ${Package} ${Version}\n' wordloom

launcher=$base/wordloom-in-debian
cat >"$launcher" <<EOF
#!/bin/sh
exec chroot "$system" /usr/bin/wordloom "\$@"
EOF
chmod +x "$launcher"
WORDLOOM_PROGRAM=$launcher WORDLOOM_SAMPLES=$system/usr/lib/wordloom/Samples \
    "$root/tests/e2e/run_e2e.sh" "$root/build/fresh-debian"
echo "fresh: passed"
