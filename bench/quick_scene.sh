#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The live scene in Qt Quick (bench/quick_scene.cpp) in a real window: 200
# Indicator items fed 1,000 values a second each from 4 worker threads for
# 10 s, against 200 QML Text items fed by queued signals, each scene in a
# process of its own, with the software scene graph backend and with Qt's
# default one (OpenGL; Mesa's llvmpipe under Xvfb), under a private Xvfb
# server with a window manager. Builds the program in Release in build/bench
# (as scripts/bench does), then prints a markdown table and the goals, each
# as met or not met: GUI thread CPU at most 1/10 of the Text scene's (in the
# same run) in at least five runs of six, no stall over 50 ms, no value older
# than a refresh period plus 50 ms at its frame, and memory flat: RSS growth
# from second 10 of the feed to its end under 2 MB (judged in runs of at
# least 20 s; --seconds 60 for the minute the goal is set for).
# Usage: bench/quick_scene.sh [RUNS] [quick_scene options, e.g. --seconds 60]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1}
shift || true

target=quick_scene
. bench/scene_setup.sh

for ((run = 1; run <= runs; ++run)); do
    for backend in software default; do
        for scene in indicator text; do
            echo "run $run: $scene, $backend" >&2
            if [ "$backend" = software ]; then
                QT_QUICK_BACKEND=software "$program" "$scene" "$@" 2>/dev/null
            else
                "$program" "$scene" "$@" 2>/dev/null
            fi | tee -a "$work/results" || echo "$scene ($backend) did not finish" >&2
        done
    done
done >/dev/null

/usr/bin/python3 - "$work/results" <<'PY'
import sys

rows = [dict(f.split("=", 1) for f in line.split()) for line in open(sys.argv[1]) if line.strip()]
names = {"indicator": "Indicator, setValue", "text": "Text, queued signals"}
for r in rows:
    text = [t for t in rows if t["scene"] == "text" and t["backend"] == r["backend"]]
    r["ratio"] = float(r["gui_cpu_s"]) / min(float(t["gui_cpu_s"]) for t in text) if text else float("nan")

def span(values, form):
    low, high = min(values), max(values)
    return form % low if form % low == form % high else (form % low) + "–" + (form % high)

def cell(group, key, form="%.1f"):
    return span([float(r[key]) for r in group], form)

def stall(group):
    worst = max(group, key=lambda r: float(r["worst_stall_ms"]))
    return f"{cell(group, 'worst_stall_ms', '%.0f')} ({float(worst['stall_cpu_ms']):.0f})"

first = rows[0]
print(f"{first['readouts']} items, {first['threads']} worker threads, {first['rate']} values a second "
      f"each for {first['seconds']} s; ranges over runs")
print()
print("| backend | scene | GUI thread CPU (s) | / Text | render thread CPU (s) | process CPU (s) "
      "| worst stall, ms (GUI CPU in it) | age at frame, median (ms) | worst (ms) | frames | RSS start → 10 s → end (MB) | peak (MB) |")
print("|---|---|---|---|---|---|---|---|---|---|---|---|")
for backend in ("software", "opengl"):
    for scene in ("indicator", "text"):
        group = [r for r in rows if r["backend"] == backend and r["scene"] == scene]
        if not group:
            continue
        render = "(GUI thread)" if group[0]["render_thread"] == "gui" else cell(group, "render_cpu_s", "%.2f")
        print(f"| {backend} | {names[scene]} | {cell(group, 'gui_cpu_s', '%.2f')} | {cell(group, 'ratio', '%.2f')} "
              f"| {render} | {cell(group, 'process_cpu_s', '%.2f')} | {stall(group)} "
              f"| {cell(group, 'age_median_ms')} | {cell(group, 'age_worst_ms')} | {cell(group, 'frames', '%.0f')} "
              f"| {cell(group, 'rss_start_mb')} → {cell(group, 'rss_10s_mb')} → {cell(group, 'rss_end_mb')} "
              f"| {cell(group, 'peak_mb')} |")

print()
for backend in ("software", "opengl"):
    ours = [r for r in rows if r["backend"] == backend and r["scene"] == "indicator"]
    if not ours:
        continue
    refresh = int(ours[0]["refresh"])
    bound = 1000.0 / refresh + 50 if refresh > 0 else 50
    # The ratio against the Text scene: in five runs of six at least.
    runs = len(ours)
    needed = runs - runs // 6
    within = sum(1 for r in ours if r["ratio"] <= 0.1)
    print(f"- {backend}: GUI thread CPU at most 1/10 of the Text scene's in {needed} of {runs} runs: "
          f"{'met' if within >= needed else 'NOT met'} ({within} of {runs}; "
          f"{span([r['ratio'] for r in ours], '%.3f')})")
    goals = [
        ("no stall over 50 ms", max(float(r["worst_stall_ms"]) for r in ours), 50, "%.1f ms"),
        (f"shown value never older than {bound:.0f} ms", max(float(r["age_worst_ms"]) for r in ours), bound, "%.1f ms"),
    ]
    for text, value, limit, form in goals:
        print(f"- {backend}: {text}: {'met' if value <= limit else 'NOT met'} (worst {form % value})")
    long_runs = [r for r in ours if float(r["seconds"]) >= 20]
    if long_runs:
        growth = max(float(r["rss_end_mb"]) - float(r["rss_10s_mb"]) for r in long_runs)
        print(f"- {backend}: memory flat (RSS growth from 10 s to {float(long_runs[0]['seconds']):.0f} s under 2 MB): "
              f"{'met' if growth < 2 else 'NOT met'} (worst {growth:.1f} MB)")
    else:
        print(f"- {backend}: memory flat (RSS growth from 10 s to the end under 2 MB): not judged "
              f"(runs of {float(ours[0]['seconds']):.0f} s; --seconds 60)")
PY
