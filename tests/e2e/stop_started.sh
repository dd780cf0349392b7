# SPDX-License-Identifier: MIT
# Sourced by the end-to-end scripts. stop_started PID...: ends each process that the
# script started, by its id, and reaps it; an empty id (nothing started) is skipped.
# A stopped process (paused by hand, or a program frozen with its compositor) holds
# SIGTERM until it runs again, so it is woken after the TERM is sent.
stop_started() {
    local pid
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        kill -CONT "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
