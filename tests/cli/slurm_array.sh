#!/bin/bash
# SPDX-License-Identifier: MIT
# The README's Slurm recipe on a real cluster: a one-node Slurm cluster from Debian's
# packages (munge, slurmctld, slurmd), everything it writes in one temporary folder, runs
# wordloom-generate as a job array and checks that the parts join to the single run.
# Usage: slurm_array.sh WORDLOOM_GENERATE. Exits 77 (skipped) without root or the packages.
set -euo pipefail

program=$(readlink -f "$1")
for tool in munged slurmctld slurmd sbatch scancel squeue sinfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian packages slurm-wlm and munge)"
        exit 77
    fi
done
if [[ $(id -u) != 0 ]]; then
    echo "SKIP: the daemons of a private cluster run as root"
    exit 77
fi

# A blank in the folder's name: every path below must survive one (TMPDIR may hold one).
top=$(mktemp -d "${TMPDIR:-/tmp}/wordloom slurm.XXXXXX")
# munged wants every folder above its socket searchable by all.
chmod 711 "$top"
# The daemons start from the folder: slurmd's step daemons keep its working folder, which
# is how the exit handler finds them.
cd "$top"
pids=()
# Every daemon started here is stopped by its process id, pass or fail, and waited for;
# then the folder goes. Jobs still running are cancelled first, and their step daemons
# (which slurmd starts apart from itself) waited for: they run in the work folder.
stop_daemons() {
    local status=$? step
    trap - ERR
    if [[ -n ${SLURM_CONF:-} ]]; then
        scancel --quiet --user=root 2>/dev/null || true
        for ((tries = 0; tries < 300; tries++)); do
            steps=()
            for step in $(pgrep -x slurmstepd || true); do
                [[ $(readlink "/proc/$step/cwd" 2>/dev/null) == "$top"* ]] && steps+=("$step")
            done
            ((${#steps[@]} == 0)) && break
            ((tries < 250)) || kill -9 "${steps[@]}" 2>/dev/null || true
            sleep 0.1
        done
    fi
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    if [[ $status != 0 ]]; then
        for log in "$top"/*.log "$top"/munge/log; do
            [[ -f $log ]] && { echo "--- $log"; tail -n 20 "$log"; }
        done
    fi
    rm -rf "$top"
}
trap stop_daemons EXIT
# A stop from outside (ctest's time limit, Ctrl+C) leaves through the same door.
trap 'exit 143' TERM INT HUP

trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits until the command succeeds; the bound only guards against a cluster that never
# comes up (a loaded machine needs seconds).
wait_for() {
    local what=$1
    shift
    local daemon
    for ((tries = 0; tries < 1200; tries++)); do
        "$@" && return 0
        for daemon in "${pids[@]}"; do
            kill -0 "$daemon" 2>/dev/null || fail "a daemon ended while waiting for $what"
        done
        sleep 0.1
    done
    fail "gave up waiting for $what"
}

# munge with a key of its own.
mkdir -m 711 "$top/munge"
head -c 1024 /dev/urandom >"$top/munge/key"
chmod 400 "$top/munge/key"
socket=$top/munge/socket
munged -F --key-file="$top/munge/key" --socket="$socket" --log-file="$top/munge/log" \
    --pid-file="$top/munge/pid" --seed-file="$top/munge/seed" 2>>"$top/munge/log" &
pids+=($!)
wait_for munged test -S "$socket"

# Two free ports on the loopback interface, asked of the system.
read -r ctld_port d_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
mkdir "$top/state" "$top/spool" "$top/work"
export SLURM_CONF=$top/slurm.conf
# Paths are quoted: slurm.conf ends an unquoted value at a blank.
cat >"$SLURM_CONF" <<EOF
ClusterName=wordloom
SlurmctldHost=localhost(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$ctld_port
SlurmdPort=$d_port
AuthType=auth/munge
AuthInfo="socket=$socket"
CredType=cred/munge
StateSaveLocation="$top/state"
SlurmdSpoolDir="$top/spool"
SlurmctldPidFile="$top/slurmctld.pid"
SlurmdPidFile="$top/slurmd.pid"
SlurmctldLogFile="$top/slurmctld.log"
SlurmdLogFile="$top/slurmd.log"
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
SwitchType=switch/none
MailProg=/bin/true
NodeName=wordloom NodeAddr=127.0.0.1 NodeHostname=$(hostname) CPUs=$(nproc) State=UNKNOWN
PartitionName=wordloom Nodes=wordloom Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -i -f "$SLURM_CONF" 2>>"$top/slurmctld.log" &
pids+=($!)
slurmd -D -N wordloom -f "$SLURM_CONF" 2>>"$top/slurmd.log" &
pids+=($!)
node_idle() { [[ $(sinfo -h -N -n wordloom -o %T 2>/dev/null) == idle ]]; }
wait_for "the node to be idle" node_idle

work=$top/work
cd "$work"
for name in first second third; do
    for ((i = 0; i < 300; i++)); do echo "$name$i"; done >"$name.txt"
done
# The README's recipe, with its options given by the test. The task writes its process
# id first, so the test can find the run while it writes.
cat >job.sh <<EOF
#!/bin/sh
echo \$\$ >"pid-\$SLURM_ARRAY_TASK_ID"
exec "$program" "\$@" --shard "\$SLURM_ARRAY_TASK_ID/4" -o "part-\$SLURM_ARRAY_TASK_ID.txt" \\
    first.txt second.txt third.txt
EOF
submit() { sbatch --quiet --chdir="$work" --output="$top/task-%A_%a.log" "$@"; }
parts_joined() { cat part-1.txt part-2.txt part-3.txt part-4.txt; }

for options in "--lf" "--format csv" "--lf --unique" "--format csv --unique"; do
    # shellcheck disable=SC2086 # the options are words
    "$program" --seed 42 -n 100003 $options -o single first.txt second.txt third.txt
    rm -f part-*.txt pid-*
    # shellcheck disable=SC2086
    submit --wait --array=1-4 job.sh --seed 42 -n 100003 $options ||
        fail "the job array failed ($options)"
    cmp -s single <(parts_joined) || fail "the parts differ from the single run ($options)"
    if [[ $options == *--unique* ]]; then
        repeats=$(parts_joined | tr ',' '\n' | sort | uniq -d | head -n 3)
        [[ -z $repeats ]] || fail "sentences repeat across the parts ($options): $repeats"
    fi
    cp part-3.txt before
    rm part-3.txt
    # shellcheck disable=SC2086
    submit --wait --array=3 job.sh --seed 42 -n 100003 $options || fail "the rerun failed"
    cmp -s before part-3.txt || fail "a task run again wrote other bytes ($options)"
    echo "ok: $options"
done

# A task cancelled while it writes a large part. The output is written to an unnamed
# file in the part's folder: the run is found writing when its process holds that file
# open with bytes in it. It is then held still, so the cancel lands mid-run whatever the
# machine's speed; Slurm continues it and sends it SIGTERM.
big=(--seed 7 -n 20000000 --lf)
"$program" "${big[@]}" -o single first.txt second.txt third.txt
rm -f part-*.txt pid-* before
submit --wait --array=1,2,4 job.sh "${big[@]}" || fail "the large job array failed"
job=$(sbatch --parsable --chdir="$work" --output="$top/task-%A_%a.log" --array=3 job.sh "${big[@]}")
job=${job%%;*}
wait_for "task 3 to start" test -s pid-3
task=$(cat pid-3)
writing() {
    local fd
    for fd in /proc/"$task"/fd/*; do
        [[ $(readlink "$fd" 2>/dev/null) == "$work/"*"(deleted)" && -s $fd ]] && return 0
    done
    [[ -d /proc/$task ]] || fail "task 3 ended before it was seen writing"
    return 1
}
wait_for "task 3 to write" writing
kill -STOP "$task"
scancel "${job}_3"
job_gone() { [[ -z $(squeue -h -j "$job" 2>/dev/null) ]] && ! [[ -d /proc/$task ]]; }
wait_for "the cancelled task to end" job_gone
left=$(ls -A "$work" | grep -vxE 'first.txt|second.txt|third.txt|job.sh|single|part-[124].txt|pid-[1-4]' || true)
[[ -z $left ]] || fail "the cancelled task left files behind: $left"
rm pid-3
submit --wait --array=3 job.sh "${big[@]}" || fail "the rerun of the cancelled task failed"
cmp -s single <(parts_joined) || fail "the rerun did not complete the set"
echo "ok: a cancelled task leaves nothing, and its rerun completes the set"
