#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# stop_started must end what a script started whatever state it was left in: running
# or stopped (a hung run someone paused, a compositor frozen under it).
# A stopped process keeps a SIGTERM pending until it runs again, so ending it by TERM
# alone would leave the script's cleanup waiting on it for ever.
set -euo pipefail
source "$(dirname "$0")/stop_started.sh"

failures=0
check() {
    local what=$1 pid=$2
    # A watchdog frees a cleanup that hangs, so the test reports instead of timing out.
    local marker
    marker=$(mktemp)
    rm -f "$marker"
    (
        sleep 10
        kill -KILL "$pid" 2>/dev/null && echo hung >"$marker"
    ) >/dev/null 2>&1 &
    local watchdog=$!
    stop_started "$pid"
    kill "$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
    if [ -e "$marker" ]; then
        echo "FAIL: stop_started hung on a $what process"
        failures=$((failures + 1))
        rm -f "$marker"
    elif kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: a $what process outlived stop_started"
        failures=$((failures + 1))
    else
        echo "ok: a $what process"
    fi
}

sleep 300 &
check running $!

sleep 300 &
stopped=$!
kill -STOP "$stopped"
check stopped "$stopped"

# Empty ids (nothing was started) are skipped.
stop_started "" ""

exit $((failures > 0))
