# SPDX-License-Identifier: MIT
# Sourced by the end-to-end scripts. stop_started PID...: ends each process that the
# script started, by its id, and reaps it; an empty id (nothing started) is skipped.
stop_started() {
    local pid
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
