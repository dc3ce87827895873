#!/bin/bash
# Idle cost of the running program: CPU, wakeups and memory while it waits for its timer.
#
#   bench/idle.sh [build folder] [hidden|shown|both]
#
# Starts the sample service and the program against it on the current display ($DISPLAY or
# $WAYLAND_DISPLAY), with a settings file that has a home location, once hidden to the tray and
# once with its window shown. After a warm-up (IDLE_WARMUP seconds, 15 by default) it measures
# for IDLE_SECONDS (60) and prints, for the program and for its whole process tree (the web
# engine's processes included):
#   - idle CPU in percent of one core;
#   - wakeups per second: voluntary and involuntary context switches of every thread;
#   - resident (RSS), proportional (PSS) and private (USS) memory at the end, in MiB;
#   - the threads of an OpenGL software renderer (Mesa's llvmpipe) in the program, which
#     should be none: the web panes draw without OpenGL.
# IDLE_PLACE sets the home location (see below). A tray host must run for "hidden" to mean
# hidden in the tray (under Xvfb, e.g. trayer).
set -eu

build=$(cd "${1:-build}" && pwd)
modes=${2:-both}
warmup=${IDLE_WARMUP:-15}
seconds=${IDLE_SECONDS:-60}
# The home location: a ZIP code, or station=NUMBER for an international station. San
# Francisco's standing advisory makes the tray icon blink while hidden; London has none.
place=${IDLE_PLACE:-94107}
[ "$modes" = both ] && modes="hidden shown"

for tool in skyrell sample-service idle-setup; do
    if [ ! -x "$build/$tool" ]; then
        echo "idle.sh: $build/$tool is missing; build first" >&2
        exit 1
    fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "idle.sh: no display (run it under xvfb-run or in a desktop session)" >&2
    exit 1
fi
# Running as root needs the web engine's sandbox off; a normal user keeps it.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

work=$(mktemp -d)
service_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$build/sample-service" --port 0 --data "$build/sample-data" >"$work/service.out" &
service_pid=$!
for _ in $(seq 50); do
    grep -q "listening on" "$work/service.out" 2>/dev/null && break
    sleep 0.1
done
port=$(awk '/listening on/ {print $3}' "$work/service.out")
[ -n "$port" ] || { echo "idle.sh: the sample service did not start" >&2; exit 1; }
sed "s|http://127.0.0.1:8765|http://127.0.0.1:$port|" "$build/data/hosts.ini" >"$work/hosts.ini"

# The process and every process below it.
tree_of() {
    local pids=$1 next=$1
    while [ -n "$next" ]; do
        local found=""
        for parent in $next; do
            found="$found $(awk -v p="$parent" '$4 == p {print $1}' /proc/[0-9]*/stat 2>/dev/null \
                            | tr '\n' ' ')"
        done
        next=$(echo $found)
        [ -n "$next" ] && pids="$pids $next"
    done
    echo "$pids"
}

# One line per thread of the given processes: "pid tid cpu-nanoseconds context-switches".
# Nanoseconds from schedstat are finer than the clock ticks of /proc/PID/stat, which a
# program that is almost idle barely moves.
thread_sample() {
    for pid in "$@"; do
        for task in /proc/"$pid"/task/*; do
            local ns switches
            ns=$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null) || continue
            switches=$(awk '/ctxt_switches/ {n += $2} END {print n + 0}' "$task/status" \
                       2>/dev/null) || continue
            echo "$pid ${task##*/} $ns $switches"
        done
    done
}

# Totals over a series of samples: "process-cpu-ns process-switches tree-cpu-ns
# tree-switches". Per thread, what it did between its first and last sample, or since it
# began when it was born after the first sample. Threads that live between two samples
# only are missed, so samples are taken every second.
sum_samples() {
    awk -v program="$1" '
        FNR == 1 { sample++ }
        { key = $2
          if (!(key in first_ns)) {
              first_ns[key] = (sample == 1) ? $3 : 0
              first_sw[key] = (sample == 1) ? $4 : 0
              owner[key] = $1
          }
          last_ns[key] = $3; last_sw[key] = $4 }
        END {
          for (key in last_ns) {
              ns = last_ns[key] - first_ns[key]; sw = last_sw[key] - first_sw[key]
              tree_ns += ns; tree_sw += sw
              if (owner[key] == program) { ns_p += ns; sw_p += sw }
          }
          printf "%.0f %d %.0f %d\n", ns_p, sw_p, tree_ns, tree_sw
        }' "${@:2}"
}

# Sum of a field of /proc/PID/smaps_rollup (kB) over the given processes, in MiB. "Uss" is
# the private memory: Private_Clean and Private_Dirty together.
memory_mib() {
    local field=$1
    shift
    cat $(for pid in "$@"; do echo /proc/"$pid"/smaps_rollup; done) 2>/dev/null \
        | awk -v f="$field" '$1 == f ":" {kb += $2}
                             f == "Uss" && ($1 == "Private_Clean:" || $1 == "Private_Dirty:") {kb += $2}
                             END {printf "%.1f", kb / 1024}'
}

measure() {
    local mode=$1 home="$work/home-$1"
    mkdir -p "$home/data"
    (cd "$build" && ./idle-setup "$home/data/setup.bin" "$place" "$mode") >/dev/null
    SKYRELL_HOME="$home" SKYRELL_HOSTS="$work/hosts.ini" XDG_CONFIG_HOME="$work/config" \
        "$build/skyrell" >"$work/program-$mode.out" 2>&1 &
    program_pid=$!
    sleep "$warmup"
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "idle.sh: the program ended during the warm-up" >&2
        cat "$work/program-$mode.out" >&2
        exit 1
    fi
    local tree sample totals started elapsed
    started=$(date +%s.%N)
    for sample in $(seq 0 "$seconds"); do
        tree=$(tree_of "$program_pid")
        thread_sample $tree >"$work/sample-$mode-$(printf %04d "$sample")"
        [ "$sample" -lt "$seconds" ] && sleep 1
    done
    elapsed=$(echo "$started $(date +%s.%N)" | awk '{print $2 - $1}')
    totals=$(sum_samples "$program_pid" "$work"/sample-"$mode"-*)
    local processes
    processes=$(echo $tree | wc -w)
    echo "$totals" | awk -v mode="$mode" -v s="$elapsed" -v n="$processes" \
        -v rss="$(memory_mib Rss "$program_pid")" -v pss="$(memory_mib Pss "$program_pid")" \
        -v trss="$(memory_mib Rss $tree)" -v tpss="$(memory_mib Pss $tree)" \
        -v uss="$(memory_mib Uss "$program_pid")" -v tuss="$(memory_mib Uss $tree)" \
        -v llvmpipe="$(cat /proc/"$program_pid"/task/*/comm 2>/dev/null | grep -c llvmpipe)" '{
        printf "%-7s program:  cpu %6.3f %%  wakeups %6.1f/s  rss %6s MiB  pss %6s MiB" \
               "  uss %6s MiB  llvmpipe threads %d\n",
               mode, $1 / 1e7 / s, $2 / s, rss, pss, uss, llvmpipe
        printf "%-7s tree (%d): cpu %6.3f %%  wakeups %6.1f/s  rss %6s MiB  pss %6s MiB" \
               "  uss %6s MiB\n",
               mode, n, $3 / 1e7 / s, $4 / s, trss, tpss, tuss }'
    kill -TERM "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

echo "idle for ${seconds}s after ${warmup}s of warm-up, home $place"
for mode in $modes; do
    measure "$mode"
done
