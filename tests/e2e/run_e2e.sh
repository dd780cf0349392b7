#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real window on a virtual X display as a user would: load the sample files
# with the button, answer No, type a count, "Start Generating", "Save Results As Text
# File" through Qt's own save dialog, then check the saved file line by line. For a
# build folder it first checks what the build installs (tests/e2e/check_install.sh).
#
# Usage: tests/e2e/run_e2e.sh [BUILD_DIR]      (default build/test)
# Environment:
#   WORDLOOM_PROGRAM  the program to start (default BUILD_DIR/bin/wordloom; an installed
#                     /usr/bin/wordloom works too)
#   WORDLOOM_SAMPLES  its sample folder (default: the Samples folder beside the program,
#                     following the launcher to /usr/lib/wordloom)
#   E2E_DISPLAY       a display number to use instead of letting Xvfb pick a free one
#   E2E_COUNT         how many sentences to make (default 25)
#   E2E_TIMEOUT       seconds to wait for each window (default 60)
# Artifacts (screenshot, saved file, program output) go to BUILD_DIR/e2e. For a build
# folder it then checks the window's look and fit (tests/e2e/look_e2e.sh) and runs it on
# a headless Wayland compositor (tests/e2e/wayland_e2e.sh).
set -euo pipefail
source "$(dirname "$0")/stop_started.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build/test}
mkdir -p "$build"
build=$(cd "$build" && pwd)
program=${WORDLOOM_PROGRAM:-$build/bin/wordloom}
count=${E2E_COUNT:-25}
wait_s=${E2E_TIMEOUT:-60}
artifacts=$build/e2e

fail() {
    echo "e2e: FAILED: $*" >&2
    exit 1
}

"$root/scripts/deps" xvfb xdotool imagemagick python3 desktop-file-utils
# Debian's own interpreter: a python3 earlier on PATH (pyenv and the like) may lack one.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

[ -x "$program" ] || fail "no program at $program (build it first)"
if [ -z "${WORDLOOM_PROGRAM:-}" ]; then
    # What this build installs, with the desktop entry validated.
    QT_QPA_PLATFORM=offscreen "$root/tests/e2e/check_install.sh" "$build" ||
        fail "the installed layout (tests/e2e/check_install.sh $build)"
fi
if [ -n "${WORDLOOM_SAMPLES:-}" ]; then
    samples=$WORDLOOM_SAMPLES
else
    real=$(readlink -f "$program")
    samples=$(dirname "$real")/Samples
    # The installed launcher lives in bin/ and starts the program from lib/wordloom/.
    [ -d "$samples" ] || samples=$(dirname "$real")/../lib/wordloom/Samples
fi
[ -d "$samples" ] || fail "no sample folder at $samples"
mapfile -t sample_files < <(find "$samples" -maxdepth 1 -type f | LC_ALL=C sort)
((${#sample_files[@]})) || fail "the sample folder $samples holds no files"

rm -rf "$artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d "${TMPDIR:-/tmp}/wordloom-e2e.XXXXXX")
mkdir -p "$work/config" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
saved=$work/saved/results.txt
mkdir -p "$work/saved"

xvfb_pid=""
app_pid=""
cleanup() {
    local status=$?
    if [ $status -ne 0 ] && [ -n "${DISPLAY:-}" ] && [ -n "$xvfb_pid" ]; then
        import -window root "$artifacts/failure.png" 2>/dev/null &&
            echo "e2e: screenshot of the failure: $artifacts/failure.png" >&2
    fi
    stop_started "$app_pid" "$xvfb_pid"
    [ -f "$saved" ] && cp "$saved" "$artifacts/results.txt"
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The X server: a display number of our own, or the first free one, which Xvfb reports
# on a descriptor once it accepts clients.
if [ -n "${E2E_DISPLAY:-}" ]; then
    Xvfb ":$E2E_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$artifacts/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display=$E2E_DISPLAY
    for _ in $(seq 1 $((wait_s * 10))); do
        [ -e "/tmp/.X11-unix/X$display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start on :$display (see $artifacts/xvfb.log)"
        sleep 0.1
    done
else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
        >"$artifacts/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display=""
    for _ in $(seq 1 $((wait_s * 10))); do
        display=$(tr -d '\n' <"$work/display")
        [ -n "$display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start (see $artifacts/xvfb.log)"
        sleep 0.1
    done
fi
[ -n "$display" ] || fail "Xvfb gave no display within ${wait_s}s"
export DISPLAY=":$display"
xdotool getmouselocation >/dev/null 2>&1 || fail "cannot talk to Xvfb on $DISPLAY"
echo "e2e: Xvfb on $DISPLAY"

# A fresh settings folder, and Qt's own dialogs: no desktop's platform theme.
(
    cd "$work"
    exec env -u QT_QPA_PLATFORMTHEME -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
        -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" "$program"
) >"$artifacts/program.log" 2>&1 &
app_pid=$!

alive() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended while $1 (see $artifacts/program.log)"
}

# Waits for a visible top-level window whose title matches, prints its id.
window_named() {
    local pattern=$1 what=$2 id
    id=$(timeout "$wait_s" xdotool search --sync --onlyvisible --name "$pattern" 2>/dev/null | head -n 1) ||
        true
    [ -n "$id" ] || { alive "waiting for $what"; fail "no $what window (title /$pattern/) within ${wait_s}s"; }
    echo "$id"
}

# Waits until no visible window matches the title any more.
window_gone() {
    local pattern=$1 what=$2 seconds=${3:-$wait_s}
    for _ in $(seq 1 $((seconds * 10))); do
        xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Gives a dialog the focus and presses a key that closes it; on a slow machine the first
# key can come before the dialog takes keys, so it is pressed again, a few times at most.
close_with_key() {
    local id=$1 pattern=$2 key=$3 what=$4
    for _ in 1 2 3; do
        focus "$id"
        xdotool key "$key"
        window_gone "$pattern" "$what" 10 && return 0
        alive "closing the $what"
    done
    fail "the $what window is still open after pressing $key three times"
}

# Without a window manager there is no _NET_ACTIVE_WINDOW; plain input focus does.
focus() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        timeout "$wait_s" xdotool windowfocus --sync "$1" ||
        fail "could not give the focus to window $1"
}

# Clicks the middle of a control given in twips (left, top, width, height) relative to
# the window's client area, which is the whole top-level window without a frame.
click_control() {
    local left=$1 top=$2 width=$3 height=$4
    local x=$(((left + width / 2) / 15)) y=$(((top + height / 2) / 15))
    xdotool mousemove --window "$main" --sync "$x" "$y" click 1
}

no_error_box() {
    if xdotool search --onlyvisible --name '^Application Error$' >/dev/null 2>&1; then
        fail "an \"Application Error\" box is showing after $1"
    fi
}

title='Wordloom Phrase Weaver Working From Word Lists Kit'
question_title='^Wordloom Phrase Weaver Working From Word$'
main=$(window_named "^$title\$" "main")
echo "e2e: main window $main"
focus "$main"

echo "e2e: Load Sample/Example Files, answer No"
click_control 4080 3770 3840 405
question=$(window_named "$question_title" "question")
close_with_key "$question" "$question_title" Escape "question"
alive "loading the samples"
no_error_box "loading the samples"

echo "e2e: count $count, Start Generating"
# Text1 sits in Frame2 (120, 4230) at 240, 360, 7320 x 330.
focus "$main"
click_control $((120 + 240)) $((4230 + 360)) 7320 330
xdotool key ctrl+a
xdotool type --delay 30 "$count"
click_control 120 7080 7800 405
alive "generating"
no_error_box "Start Generating"

echo "e2e: Save Results As Text File -> $saved"
click_control 120 9675 3840 405
dialog=$(window_named '^Save$' "save dialog")
focus "$dialog"
# The file name field has the focus when Qt's dialog opens.
xdotool type --delay 30 "$saved"
sleep 0.5 # let the name completer settle, so Enter goes to the dialog
close_with_key "$dialog" '^Save$' Return "save dialog"
alive "saving"

for _ in $(seq 1 $((wait_s * 10))); do
    [ -f "$saved" ] && [ "$(tr -cd '\n' <"$saved" | wc -c)" -ge "$count" ] && break
    sleep 0.1
done
[ -f "$saved" ] || fail "nothing saved at $saved"
no_error_box "saving"

import -window root "$artifacts/shot.png"
import -window "$main" "$artifacts/window.png"
echo "e2e: screenshots in $artifacts/shot.png and $artifacts/window.png"

if ! "$python" "$root/tests/e2e/check_saved.py" "$saved" "$count" "${sample_files[@]}"; then
    echo "e2e: settings after the run:" >&2
    cat "$work/config/Calderwick/"*.ini >&2 || true
    fail "the saved file is not what the window should have written"
fi
if [ -z "${WORDLOOM_PROGRAM:-}" ]; then
    # The look in two themes and the fit on small screens, each on an X server of its own.
    "$root/tests/e2e/look_e2e.sh" "$build" || fail "the look check (tests/e2e/look_e2e.sh)"
    # The same window natively on Wayland, under a headless weston. It is started as from
    # the shell of a user whose desktop scales and styles Qt programs: the run must give
    # the window the designed look it is compared with whatever the caller exports.
    QT_SCALE_FACTOR=1.5 QT_SCREEN_SCALE_FACTORS=2 QT_FONT_DPI=144 QT_STYLE_OVERRIDE=windows \
        "$root/tests/e2e/wayland_e2e.sh" "$build" || fail "the Wayland run (tests/e2e/wayland_e2e.sh)"
fi
echo "e2e: passed"
