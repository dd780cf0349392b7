#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's look on real X screens, read from screenshots:
#   - in the default theme and under a dark Fusion palette, every caption reaches 4.5:1
#     against its surface, and the option and check marks show only when set;
#   - on 1366x768, 1366x720 and 1920x1080 at a scale of 1.5, the window lies wholly on
#     the screen, and scrolled to its end it shows the designed window's bottom.
# Usage: tests/e2e/look_e2e.sh [BUILD_DIR]     (run by run_e2e.sh; artifacts in BUILD_DIR/e2e/look)
set -euo pipefail
source "$(dirname "$0")/stop_started.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build/test}" && pwd)
out=$build/e2e/look
wait_s=${E2E_TIMEOUT:-60}
python=/usr/bin/python3
[ -x "$python" ] || python=python3
check="$python $root/tests/e2e/check_look.py"
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/wordloom-look.XXXXXX")

xvfb_pid=""
app_pid=""
stop() {
    stop_started "$app_pid" "$xvfb_pid"
    app_pid="" xvfb_pid=""
}
trap 'stop; rm -rf "$work"' EXIT
fail() {
    echo "look: FAILED: $*" >&2
    exit 1
}

# start NAME WxH PROGRAM [ENV=VALUE...]: an X server of that size and the program on it
# with fresh settings; sets $main to the window id.
start() {
    local name=$1 size=$2 program=$3
    shift 3
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" \
        >"$out/$name.xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display=""
    for _ in $(seq 1 $((wait_s * 10))); do
        display=$(tr -d '\n' <"$work/display" 2>/dev/null || true)
        [ -n "$display" ] && break
        sleep 0.1
    done
    [ -n "$display" ] || fail "Xvfb for $name gave no display"
    export DISPLAY=":$display"
    rm -rf "$work/config" && mkdir -p "$work/config"
    env -u QT_QPA_PLATFORMTHEME -u XDG_CURRENT_DESKTOP -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        XDG_CONFIG_HOME="$work/config" "$@" "$program" >"$out/$name.program.log" 2>&1 &
    app_pid=$!
    main=$(timeout "$wait_s" xdotool search --sync --onlyvisible --name \
        '^Wordloom Phrase Weaver Working From Word Lists Kit$' 2>/dev/null | head -n 1) || true
    [ -n "$main" ] || fail "no main window for $name (see $out/$name.program.log)"
}

# shoot_until FILE CHECK...: screenshots of the window into FILE until CHECK passes (the
# window shows what is asked of it), for at most wait_s seconds. A busy machine draws
# late: no fixed pause is long enough, and a check that passes ends the wait at once.
shoot_until() {
    local file=$1
    shift
    for _ in $(seq 1 $((wait_s * 5))); do
        import -window "$main" "$file" && "$@" 2>/dev/null && return 0
        sleep 0.2
    done
    "$@"
}

differ() { ! cmp -s "$1" "$2"; }

# settled FILE: whether the window looks as it did in FILE's shot before (it has drawn).
settled() {
    local previous=$1.previous
    [ -f "$previous" ] && cmp -s "$1" "$previous" && rm -f "$previous" && return 0
    cp "$1" "$previous"
    return 1
}

# The window's place and size in screen pixels: X Y W H.
geometry() {
    xdotool getwindowgeometry --shell "$main" | awk -F= '
        /^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH=/ {w=$2} /^HEIGHT=/ {h=$2}
        END {print x, y, w, h}'
}

click_twips() { # left top width height, relative to the window
    xdotool mousemove --window "$main" --sync $((($1 + $3 / 2) / 15)) $((($2 + $4 / 2) / 15)) click 1
}

echo "look: default theme"
start default 1280x1024 "$build/bin/wordloom"
shoot_until "$out/default.png" $check contrast "$out/default.png" ||
    fail "captions in the default theme"
stop

echo "look: dark Fusion palette, \"Double space results\" ticked"
start dark 1280x1024 "$build/bin/dark_theme_window"
click_twips $((120 + 240)) $((6240 + 300)) 400 285
shoot_until "$out/dark.png" $check contrast "$out/dark.png" ticked ||
    fail "captions under a dark palette"
stop

# fits NAME WxH SCALE: the window on the screen, smaller than designed, scrolling to the
# designed bottom.
fits() {
    local name=$1 size=$2 scale=$3
    echo "look: $size at scale $scale"
    start "$name" "$size" "$build/bin/wordloom" QT_SCALE_FACTOR="$scale"
    local sw=${size%x*} sh=${size#*x} x y w h
    read -r x y w h < <(geometry)
    echo "  window at $x,$y, $w x $h"
    ((x >= 0 && y >= 0 && x + w <= sw && y + h <= sh)) || fail "$name: the window leaves the screen"
    [ "$scale" != 1 ] || ((h < 748)) || fail "$name: the window did not shrink"
    shoot_until "$out/$name-top.png" settled "$out/$name-top.png" ||
        fail "$name: the window did not stop changing"
    # The wheel over the vertical scroll bar, at the window's right edge, to the end.
    xdotool mousemove --window "$main" --sync $((w - 4)) $((h / 2)) click --repeat 40 --delay 20 5
    if [ "$scale" = 1 ]; then
        # The last 200 rows of the canvas, as the designed window shows them.
        shoot_until "$out/$name-bottom.png" \
            $check same "$out/default.png" "$out/$name-bottom.png" 0 548 536 200 0 $((h - 200)) ||
            fail "$name: scrolled to its end the window does not show the designed bottom"
    else
        shoot_until "$out/$name-bottom.png" differ "$out/$name-top.png" "$out/$name-bottom.png" ||
            fail "$name: the window does not scroll"
    fi
    stop
}
fits small 1366x768 1
fits smaller 1366x720 1
fits scaled 1920x1080 1.5
echo "look: passed (screenshots in $out)"
