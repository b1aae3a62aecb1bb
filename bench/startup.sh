#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time (from start to the first shown window) and peak resident
# memory of the demonstration against a bare Qt window program, both under
# the offscreen platform; medians of several runs.
# Usage: bench/startup.sh BUILD_DIR [RUNS]   (BUILD_DIR as made by scripts/bench)
set -euo pipefail
build=${1:?build directory}
runs=${2:-15}
probe=$build/bench/libstartup_probe.so
demo=$build/demo/XaQuorv
bare=$build/bench/bare_window

export QT_QPA_PLATFORM=offscreen

# One run of a program with its arguments: prints "<milliseconds> <kB>".
measure() {
    local start line
    start=$EPOCHREALTIME
    line=$(LD_PRELOAD=$probe "$@" 2>&1 >/dev/null | grep '^first-window ' || true)
    [ -n "$line" ] || { echo "no window shown by $*" >&2; exit 1; }
    awk -v s="$start" '{ printf "%.2f %d\n", ($2 / 1e6) - s * 1000, $3 }' <<<"$line"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Interleaved, after one unmeasured run of each to warm the file cache.
measure "$bare" >/dev/null
measure "$bare" label >/dev/null
measure "$demo" >/dev/null
bare_runs=() label_runs=() demo_runs=()
for ((i = 0; i < runs; ++i)); do
    bare_runs+=("$(measure "$bare")")
    label_runs+=("$(measure "$bare" label)")
    demo_runs+=("$(measure "$demo")")
done

column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{ print $c }' | median; }
bare_ms=$(column 1 "${bare_runs[@]}") bare_kb=$(column 2 "${bare_runs[@]}")
label_ms=$(column 1 "${label_runs[@]}") label_kb=$(column 2 "${label_runs[@]}")
demo_ms=$(column 1 "${demo_runs[@]}") demo_kb=$(column 2 "${demo_runs[@]}")

echo
echo "Start-up to first window, offscreen, median of $runs runs"
printf '%-22s %10s %10s %8s %8s\n' program "time (ms)" "peak (kB)" "time x" "memory x"
row() { awk -v n="$1" -v t="$2" -v m="$3" -v bt="$bare_ms" -v bm="$bare_kb" \
    'BEGIN { printf "%-22s %10.1f %10d %8.2f %8.2f\n", n, t, m, t / bt, m / bm }'; }
row "bare Qt window" "$bare_ms" "$bare_kb"
row "bare window + a label" "$label_ms" "$label_kb"
row demo "$demo_ms" "$demo_kb"
awk -v a="$demo_ms" -v b="$label_ms" -v c="$demo_kb" -v d="$label_kb" \
    'BEGIN { printf "demo / window with a label: time %.2f, memory %.2f\n", a / b, c / d }'
