#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The live scene (bench/live_scene.cpp) in a real window: 200 readouts fed
# 1,000 values a second each from 4 worker threads for 10 s, with
# XaQuorvsIndicator (fed by setValue, then through local channels), QLabel
# and QLCDNumber one after the other, each in a
# process of its own, under a private Xvfb server with a window manager.
# Builds the program in Release in build/bench (as scripts/bench does), then
# prints a markdown table and the goals for the readout.
# Usage: bench/live_scene.sh [RUNS] [live_scene options, e.g. --seconds 5]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1}
shift || true

target=live_scene
. bench/scene_setup.sh

for ((run = 1; run <= runs; ++run)); do
    for scene in xaquorvs channels qlabel qlcdnumber; do
        echo "run $run: $scene" >&2
        "$program" "$scene" "$@" 2>/dev/null | tee -a "$work/results" || echo "$scene did not finish" >&2
    done
done >/dev/null

/usr/bin/python3 - "$work/results" <<'EOF'
import sys

rows = [dict(f.split("=", 1) for f in line.split()) for line in open(sys.argv[1]) if line.strip()]
scenes = ["xaquorvs", "channels", "qlabel", "qlcdnumber"]
names = {"xaquorvs": "XaQuorvsIndicator::setValue",
         "channels": "XaQuorvsIndicator on local channels (XaQuorvsChannel::setValue)",
         "qlabel": "QLabel::setText (queued)",
         "qlcdnumber": "QLCDNumber::display (queued)"}
runs = len([r for r in rows if r["scene"] == "xaquorvs"])
label_cpu = [float(r["gui_cpu_s"]) for r in rows if r["scene"] == "qlabel"]
for i, r in enumerate(rows):
    # The QLabel scene of the same run is the reference.
    r["ratio"] = float(r["gui_cpu_s"]) / label_cpu[i // len(scenes)]

def span(values, form):
    low, high = min(values), max(values)
    return form % low if form % low == form % high else (form % low) + "–" + (form % high)

def cell(scene, key, form="%.1f"):
    return span([float(r[key]) for r in rows if r["scene"] == scene], form)

# The stalls over runs, and how much of the worst one the GUI thread spent
# on the processor (the rest it waited for one).
def stall(scene):
    worst = max((r for r in rows if r["scene"] == scene), key=lambda r: float(r["worst_stall_ms"]))
    return f"{cell(scene, 'worst_stall_ms')} ({float(worst['stall_cpu_ms']):.0f})"

first = rows[0]
print(f"{first['readouts']} readouts, {first['threads']} worker threads, "
      f"{first['rate']} values a second each for {first['seconds']} s; "
      f"{runs} run{'s' if runs > 1 else ''}, ranges over runs")
print()
print("| scene | GUI thread CPU (s) | / QLabel | process CPU (s) | worst stall, ms (GUI CPU in it) "
      "| age at paint, median (ms) | worst (ms) | paints | RSS start → end (MB) | peak (MB) |")
print("|---|---|---|---|---|---|---|---|---|---|")
for s in scenes:
    print(f"| {names[s]} | {cell(s, 'gui_cpu_s', '%.2f')} | {cell(s, 'ratio', '%.2f')} "
          f"| {cell(s, 'process_cpu_s', '%.2f')} | {stall(s)} "
          f"| {cell(s, 'age_median_ms')} | {cell(s, 'age_worst_ms')} | {cell(s, 'paints', '%.0f')} "
          f"| {cell(s, 'rss_start_mb')} → {cell(s, 'rss_end_mb')} | {cell(s, 'peak_mb')} |")

ours = [r for r in rows if r["scene"] == "xaquorvs"]
bound = 1000.0 / int(ours[0]["refresh"]) + 50 if int(ours[0]["refresh"]) > 0 else 50
growth = max(float(r["rss_end_mb"]) - float(r["rss_start_mb"]) for r in ours)
goals = [
    ("GUI thread CPU at most 1/10 of QLabel's", max(r["ratio"] for r in ours), 0.1, "%.2f"),
    ("event loop never stalls more than 50 ms",
     max(float(r["worst_stall_ms"]) for r in ours), 50, "%.1f ms"),
    (f"shown value never older than {bound:.0f} ms",
     max(float(r["age_worst_ms"]) for r in ours), bound, "%.1f ms"),
    ("memory flat (RSS growth at most 2 MB)", growth, 2, "%.1f MB"),
]
# The same scene through channels costs at most a tenth more GUI-thread time
# than through setValue, in the same run.
direct = [float(r["gui_cpu_s"]) for r in rows if r["scene"] == "xaquorvs"]
through = [float(r["gui_cpu_s"]) for r in rows if r["scene"] == "channels"]
goals.append(("channels: GUI thread CPU within 10 % of setValue's",
              max(c / d for c, d in zip(through, direct)), 1.1, "%.2f of it"))
print()
for text, value, limit, form in goals:
    print(f"- {text}: {'met' if value <= limit else 'NOT met'} (worst {form % value})")
EOF
