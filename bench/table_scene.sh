#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The table scene (bench/table_scene.cpp) in a real window: 2,000 local
# channels written 100 times a second each by 4 worker threads for 10 s, in
# an XaQuorvsChannelTable about 40 rows high (XaQuorvsChannelModel, its
# sorting proxy and the readout delegate), against a QTableView on a
# QStandardItemModel fed by queued setData calls (the anchor); then the
# channel table again with 20,000 rows.
# Each scene runs in a process of its own, under a private Xvfb server with
# a window manager. Builds the program in Release in build/bench, then
# prints a markdown table and the goals.
# Usage: bench/table_scene.sh [RUNS] [table_scene options, e.g. --seconds 5]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1}
shift || true

target=table_scene
. bench/scene_setup.sh

for ((run = 1; run <= runs; ++run)); do
    for scene in "model --readouts 2000" "standard --readouts 2000" "model --readouts 20000"; do
        echo "run $run: $scene" >&2
        # shellcheck disable=SC2086
        "$program" $scene "$@" 2>/dev/null | tee -a "$work/results" || echo "$scene did not finish" >&2
    done
done >/dev/null

/usr/bin/python3 - "$work/results" <<'PY'
import sys

rows = [dict(f.split("=", 1) for f in line.split()) for line in open(sys.argv[1]) if line.strip()]
for r in rows:
    r["name"] = (("XaQuorvsChannelTable" if r["scene"] == "model"
                  else "QStandardItemModel::setData (queued)") + f", {int(r['readouts']):,} rows")
anchor = {}
for i, r in enumerate(rows):
    if r["scene"] == "standard":
        anchor[i // 3] = float(r["gui_cpu_s"])
for i, r in enumerate(rows):
    r["ratio"] = float(r["gui_cpu_s"]) / anchor[i // 3] if anchor.get(i // 3) else float("nan")

first = rows[0]
print(f"{first['threads']} worker threads, {first['rate']} values a second for each row "
      f"for {first['seconds']} s, {len(rows) // 3} run(s); the view about 40 rows high")
print()
print("| scene | GUI thread CPU (s) | / anchor | process CPU (s) | worst stall, ms (GUI CPU in it) "
      "| age at paint, median (ms) | worst (ms) | RSS start → end (MB) | peak (MB) "
      "| scroll frame, median / worst (ms) |")
print("|---|---|---|---|---|---|---|---|---|---|")
for r in rows:
    print(f"| {r['name']} | {float(r['gui_cpu_s']):.2f} | {r['ratio']:.3f} | {float(r['process_cpu_s']):.2f} "
          f"| {float(r['worst_stall_ms']):.1f} ({float(r['stall_cpu_ms']):.0f}) "
          f"| {float(r['age_median_ms']):.1f} | {float(r['age_worst_ms']):.1f} "
          f"| {float(r['rss_start_mb']):.1f} → {float(r['rss_end_mb']):.1f} | {float(r['peak_mb']):.1f} "
          f"| {float(r['scroll_median_ms']):.2f} / {float(r['scroll_worst_ms']):.2f} |")

ours = [r for r in rows if r["scene"] == "model" and r["readouts"] == "2000"]
bound = 1000.0 / int(ours[0]["refresh"]) + 50
goals = [
    ("GUI thread CPU at most 1/20 of the anchor's", max(r["ratio"] for r in ours), 0.05, "%.3f"),
    ("no stall over 50 ms", max(float(r["worst_stall_ms"]) for r in ours), 50, "%.1f ms"),
    (f"age at paint at most {bound:.0f} ms", max(float(r["age_worst_ms"]) for r in ours), bound,
     "%.1f ms"),
    ("memory flat (RSS growth at most 2 MB)",
     max(float(r["rss_end_mb"]) - float(r["rss_1s_mb"]) for r in ours), 2, "%.1f MB"),
    ("scroll frame under 16 ms", max(float(r["scroll_worst_ms"]) for r in ours), 16, "%.2f ms"),
]
print()
for text, value, limit, form in goals:
    print(f"- {text}: {'met' if value <= limit else 'NOT met'} (worst {form % value})")
PY
