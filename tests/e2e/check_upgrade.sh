#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package into a scratch dpkg root and checks what dpkg leaves there
# over a package's life: an upgrade from 1.0.0 (whose /usr/lib/wordloom held the
# cursors, the icon and the Samples folder themselves, where this package has links
# into /usr/share/wordloom), a reinstall, a removal and a purge that leave nothing.
# The 1.0.0 package is made from this one by moving the linked files back into
# /usr/lib/wordloom, which is the layout 1.0.0 had.
#
# Usage: tests/e2e/check_upgrade.sh PACKAGE.deb
# dpkg runs without chroot (the root holds no system) and without the dependencies.
set -euo pipefail
deb=${1:?usage: check_upgrade.sh PACKAGE.deb}
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
work=$(mktemp -d "${TMPDIR:-/tmp}/wordloom-upgrade.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "upgrade: FAILED: $*" >&2
    exit 1
}

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_in_root() {
    dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root \
         --log=/dev/null "$@" >>"$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }
}

# 1.0.0: the same files with the data in the program's folder, and no maintainer scripts.
old=$work/old
dpkg-deb -R "$deb" "$old"
rm -f "$old/DEBIAN/preinst" "$old/DEBIAN/postinst" "$old/DEBIAN/prerm" "$old/DEBIAN/postrm"
for link in "$old"/usr/lib/wordloom/*; do
    [ -L "$link" ] || continue
    name=$(basename "$link")
    rm "$link"
    mv "$old/usr/share/wordloom/$name" "$old/usr/lib/wordloom/$name"
done
rmdir "$old/usr/share/wordloom"
sed -i 's/^Version: .*/Version: 1.0.0/' "$old/DEBIAN/control"
(cd "$old" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb -b --root-owner-group "$old" "$work/wordloom_1.0.0.deb" >/dev/null

# The program's folder as the package has it: every link leads into /usr/share/wordloom,
# and the samples are there.
check_links() {
    local when=$1 link
    for link in HAND-M.CUR drag.ico wordloom.ico Samples; do
        [ -L "$root/usr/lib/wordloom/$link" ] || fail "$when: /usr/lib/wordloom/$link is no link"
        [ -e "$root/usr/lib/wordloom/$link" ] || fail "$when: /usr/lib/wordloom/$link leads nowhere"
    done
    ls "$root"/usr/lib/wordloom/Samples/*.txt >/dev/null 2>&1 ||
        fail "$when: no sample files in /usr/lib/wordloom/Samples"
}

dpkg_in_root -i "$work/wordloom_1.0.0.deb"
[ -d "$root/usr/lib/wordloom/Samples" ] && [ ! -L "$root/usr/lib/wordloom/Samples" ] ||
    fail "the 1.0.0 package was not made with a Samples folder"
dpkg_in_root -i "$deb"
check_links "after the upgrade from 1.0.0"
dpkg_in_root -i "$deb"
check_links "after a reinstall"

# Removal leaves only configuration (the package has none), purge leaves nothing.
dpkg_in_root --remove wordloom
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
           -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "left after removal: $left"
dpkg_in_root --purge wordloom
dpkg-query --admindir="$root/var/lib/dpkg" -W wordloom >/dev/null 2>&1 &&
    fail "wordloom still known to dpkg after purge"
echo "upgrade: 1.0.0 to $(dpkg-deb -f "$deb" Version), reinstall, removal and purge checked"
