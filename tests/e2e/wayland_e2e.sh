#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window natively on Wayland: Debian's weston with its headless backend (drawn by
# pixman, no display or GPU needed) at 1366x768 with its desktop shell and panel, and the
# program on it through Qt's Wayland plugin, not XWayland. Nothing outside a program can
# type or click into a Wayland window (the headless backend has no input devices), so
# the start-generate-save run is driven from inside by key events (keyboard_session,
# built with the tests); the compositor takes the screenshots. Checked from them and
# from the saved file:
#   - the window lies wholly on the screen, below the panel, where the compositor put it;
#   - its top as opened and its bottom scrolled to the end show the designed window
#     (every control reachable), and the canvas pieced together from the two reaches
#     4.5:1 for every caption;
#   - the saved file is what the window should have written.
# Usage: tests/e2e/wayland_e2e.sh [BUILD_DIR [DESIGNED.png]]   (run by run_e2e.sh after the
#        look check, whose default.png is the designed window; artifacts in
#        BUILD_DIR/e2e/wayland). DESIGNED names another build's default.png, for a build
#        that had no look check of its own (the sanitizer build).
set -euo pipefail
source "$(dirname "$0")/stop_started.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build/test}" && pwd)
out=$build/e2e/wayland
count=${E2E_COUNT:-25}
wait_s=${E2E_TIMEOUT:-60}
designed=${2:-$build/e2e/look/default.png}
# The height of weston's desktop shell panel at scale 1.
panel=32
python=/usr/bin/python3
[ -x "$python" ] || python=python3
check="$python $root/tests/e2e/check_look.py"

fail() {
    echo "wayland: FAILED: $*" >&2
    exit 1
}

"$root/scripts/deps" weston qt6-wayland imagemagick
session=$build/bin/keyboard_session
[ -x "$session" ] || fail "no $session (build the tests first)"
[ -s "$designed" ] || fail "no designed window at $designed (tests/e2e/look_e2e.sh makes it)"
samples=$build/bin/Samples
mapfile -t sample_files < <(find "$samples" -maxdepth 1 -type f | LC_ALL=C sort)
((${#sample_files[@]})) || fail "no sample files in $samples"

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/wordloom-wayland.XXXXXX")
mkdir -p "$work/runtime" "$work/config" "$work/home" "$work/saved"
chmod 700 "$work/runtime"
saved=$work/saved/results.txt
socket=wordloom-e2e

weston_pid=""
app_pid=""
cleanup() {
    local status=$?
    stop_started "$app_pid" "$weston_pid"
    [ -f "$saved" ] && cp "$saved" "$out/results.txt"
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --debug lets any client take screenshots; --no-config keeps a user's weston.ini out.
XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --use-pixman \
    --width=1366 --height=768 --socket="$socket" --idle-time=0 --no-config --debug \
    >"$out/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 $((wait_s * 10))); do
    [ -S "$work/runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start (see $out/weston.log)"
    sleep 0.1
done
[ -S "$work/runtime/$socket" ] || fail "weston gave no socket within ${wait_s}s"
echo "wayland: weston headless, 1366x768, on $socket"

# shoot NAME: the screen as the compositor shows it, in $out/NAME.png.
cat >"$work/shoot" <<EOF
#!/bin/sh
set -e
dir=\$(mktemp -d "$work/shot.XXXXXX")
cd "\$dir"
# A compositor that stops drawing would keep the shooter waiting for its frame.
XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=$socket timeout $wait_s weston-screenshooter >/dev/null
mv wayland-screenshot-*.png "$out/\$1.png"
rmdir "\$dir"
EOF
chmod +x "$work/shoot"
# The desktop before the window, once the shell has drawn it: two shots alike.
desktop_shot() {
    "$work/shoot" "$1" || fail "weston took no screenshot within ${wait_s}s (see $out/weston.log)"
}
desktop_shot desktop
for _ in $(seq 1 20); do
    sleep 0.5
    desktop_shot desktop-again
    cmp -s "$out/desktop.png" "$out/desktop-again.png" && break
    mv "$out/desktop-again.png" "$out/desktop.png"
done
rm -f "$out/desktop-again.png"

# QT_IM_MODULE=none: a headless weston offers text input but has no seat, and Qt's
# Wayland text input then fails on the first key (it assumes an input device); a desktop
# always has a seat. The screenshots are compared with the designed window, so a
# desktop's scaling, font DPI, style and shell choice exported by the caller stay out.
# On a sanitizer build, the leaks of the system's graphics driver (which Qt's Wayland
# plugin loads and the driver's loader unloads before the leak check, so its frames have
# no name) are followed up the stack by the slow unwinder to the Qt library that loaded
# it, which tests/lsan.supp names; the quick one stops inside the driver.
(
    cd "$work"
    exec env -u DISPLAY -u QT_QPA_PLATFORMTHEME -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
        -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
        -u QT_ENABLE_HIGHDPI_SCALING -u QT_SCALE_FACTOR_ROUNDING_POLICY -u QT_FONT_DPI \
        -u QT_USE_PHYSICAL_DPI -u QT_STYLE_OVERRIDE -u QT_WAYLAND_SHELL_INTEGRATION \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
        QT_QPA_PLATFORM=wayland QT_IM_MODULE=none WAYLAND_DISPLAY="$socket" \
        XDG_RUNTIME_DIR="$work/runtime" \
        XDG_CONFIG_HOME="$work/config" HOME="$work/home" \
        "$session" "$work/shoot" "$out" "$saved" "$count"
) >"$out/program.log" 2>&1 &
app_pid=$!
for _ in $(seq 1 $((wait_s * 10))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the keyboard run did not end within ${wait_s}s (see $out/program.log)"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || { cat "$out/program.log" >&2; fail "the keyboard run (exit $status)"; }
# Qt's Wayland plugin says so when the window asks for what a compositor does itself.
if grep -i 'wayland does not support\|qt\.qpa\.xcb' "$out/program.log" >&2; then
    fail "the program complained on Wayland (see $out/program.log)"
fi

"$python" "$root/tests/e2e/check_saved.py" "$saved" "$count" "${sample_files[@]}" ||
    fail "the saved file is not what the window should have written"

where=$($check onscreen "$out/desktop.png" "$out/top.png" "$panel") ||
    fail "the window is not wholly on the screen (see $out/top.png)"
read -r x y w h <<<"$where"
echo "wayland: window at $x,$y, $w x $h with its title bar"
$check scrolled "$designed" "$out/top.png" "$out/bottom.png" "$work/canvas.ppm" ||
    fail "not every control can be reached (see $out/top.png, $out/bottom.png)"
convert "$work/canvas.ppm" "$out/canvas.png"
$check contrast "$out/canvas.png" || fail "captions on Wayland (see $out/canvas.png)"
echo "wayland: passed (screenshots in $out)"
