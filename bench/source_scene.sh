#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Readouts on real sources in a real window (bench/source_scene.cpp), each
# scene in a process of its own under a private Xvfb server with a window
# manager, one after another in the same run:
#   - the anchor: 1,000 readouts in a scroll area on local:// channels, written
#     RATE times a second each by 4 threads of the scene's process;
#   - the reference for MQTT: what a plain subscriber (mosquitto_sub) gets
#     of the publisher's messages through the broker, without a window;
#   - MQTT: the same readouts on 1,000 topics of a mosquitto broker started
#     here on a free port of 127.0.0.1, fed RATE messages a second each by a
#     publisher process through the broker;
#   - Modbus: 1,000 readouts on 1,000 holding registers at poll=100 of the
#     test server (tests/modbus_server.py in its clock mode).
# Builds the programs in Release in build/bench (as scripts/bench does), then
# prints a markdown table and the goals.
# Usage: bench/source_scene.sh [SECONDS [RATE]]   (default 60 s, 100 values a second)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
rate=${2:-100}

target=source_scene
. bench/scene_setup.sh
cmake --build build/bench --target xaquorvs_source_mqtt xaquorvs_source_modbus >/dev/null

free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
servers=()
stop_servers() {
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    servers=()
}
trap 'stop_servers; cleanup' EXIT

# Waits until something listens on 127.0.0.1:$1, at most 10 s.
await_port() {
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    echo "nothing listens on port $1" >&2
    exit 1
}

options=(--seconds "$seconds" --readouts 1000 --rate "$rate")

echo "anchor: local channels" >&2
"$program" local "${options[@]}" --threads 4 2>/dev/null | grep '^scene=' >>"$work/results"

start_broker() {
    port=$(free_port)
    cat >"$work/mosquitto.conf" <<EOF
listener $port 127.0.0.1
allow_anonymous true
persistence false
log_type error
EOF
    [ "$(id -u)" -eq 0 ] && echo "user root" >>"$work/mosquitto.conf"
    mosquitto -c "$work/mosquitto.conf" >"$work/mosquitto.log" 2>&1 &
    servers+=($!)
    await_port "$port"
}

# What the broker and the publisher deliver on this machine, to a plain
# subscriber (mosquitto_sub, libmosquitto's own loop) without a window.
echo "MQTT reference: mosquitto_sub" >&2
start_broker
mosquitto_sub -h 127.0.0.1 -p "$port" -t 'bench/#' >"$work/sub" 2>/dev/null &
subscriber=$!
sleep 1
"$program" publish "$port" "$(/usr/bin/python3 -c 'import time; print(int(time.monotonic() * 1e6))')" \
    "${options[@]}" >"$work/published"
kill "$subscriber" 2>/dev/null || true
wait "$subscriber" 2>/dev/null || true
echo "scene=mosquitto_sub arrived=$(wc -l <"$work/sub") $(cat "$work/published")" >>"$work/results"
stop_servers

echo "MQTT" >&2
start_broker
mkfifo "$work/scene"
"$program" mqtt "$port" "${options[@]}" >"$work/scene" 2>/dev/null &
scene=$!
exec 4<"$work/scene"
read -r ready epoch connected <&4
[ "$ready" = ready ] || { echo "the MQTT scene did not start" >&2; exit 1; }
echo "  ${connected}, publishing" >&2
"$program" publish "$port" "${epoch#epoch=}" "${options[@]}" >"$work/published"
grep '^scene=' <&4 | sed "s/\$/ $(cat "$work/published")/" >>"$work/results"
exec 4<&-
wait "$scene" || true
stop_servers

echo "Modbus" >&2
port=$(free_port)
/usr/bin/python3 tests/modbus_server.py tcp "$port" "$work/count" clock >"$work/modbus.log" 2>&1 &
servers+=($!)
await_port "$port"
"$program" modbus "$port" "$work/count" "${options[@]}" 2>/dev/null | grep '^scene=' >>"$work/results"
stop_servers

/usr/bin/python3 - "$work/results" <<'PY'
import sys

rows = {}
for line in open(sys.argv[1]):
    if line.strip():
        r = dict(f.split("=", 1) for f in line.split())
        rows[r["scene"]] = r
anchor = float(rows["local"]["gui_cpu_s"])
names = {"local": "anchor: local channels, 4 threads", "mqtt": "MQTT, mosquitto on loopback",
         "modbus": "Modbus TCP, pymodbus, poll=100"}
sub = rows.get("mosquitto_sub")
first = rows["local"]
print(f"{first['readouts']} readouts in a scroll area, {first['rate']} values a second each "
      f"(Modbus: poll=100), {first['seconds']} s each")
print()
print("| scene | GUI thread CPU (s) | / anchor | worst stall, ms (GUI CPU in it) "
      "| age at paint, median (ms) | worst (ms) | values arrived | readouts behind at the end "
      "| requests/s | RSS at 10 s → end (MB) | MQTT age at arrival, median / worst (ms) |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for s in ("local", "mqtt", "modbus"):
    if s not in rows:
        print(f"| {names[s]} | did not finish | | | | | | | | | |")
        continue
    r = rows[s]
    arrived = r["arrived"] if s != "modbus" else "–"
    if s == "mqtt":
        arrived += f" of {r['published']}"
    behind = r["behind"] if s != "modbus" else "–"
    requests = r["requests_per_s"] if s == "modbus" else "–"
    arrival = (f"{r['arrival_median_ms']} / {r['arrival_worst_ms']}"
               if s == "mqtt" and "arrival_median_ms" in r else "–")
    print(f"| {names[s]} | {float(r['gui_cpu_s']):.2f} | {float(r['gui_cpu_s']) / anchor:.2f} "
          f"| {r['worst_stall_ms']} ({float(r['stall_cpu_ms']):.0f}) | {r['age_median_ms']} "
          f"| {r['age_worst_ms']} | {arrived} | {behind} | {requests} "
          f"| {r['rss_10s_mb']} → {r['rss_end_mb']} | {arrival} |")

if sub:
    print(f"| reference: `mosquitto_sub` alone, no window | | | | | | {sub['arrived']} of "
          f"{sub['published']} | | | | |")
print()
goals = []
if "mqtt" in rows:
    m = rows["mqtt"]
    # The readouts' default refresh: 30 a second.
    goals += [
        ("MQTT: median age at most one refresh period plus 10 ms (43 ms)",
         float(m["age_median_ms"]) <= 1000 / 30 + 10, f"{m['age_median_ms']} ms"),
        ("MQTT: the last value of every topic shown", m["behind"] == "0",
         f"{m['behind']} readouts behind"),
        ("MQTT: memory flat from 10 s to the end (at most 2 MB)",
         float(m["rss_end_mb"]) - float(m["rss_10s_mb"]) <= 2,
         f"{float(m['rss_end_mb']) - float(m['rss_10s_mb']):.1f} MB"),
    ]
if "modbus" in rows:
    b = rows["modbus"]
    goals.append(("Modbus: at most about 80 requests a second for 1,000 registers at poll=100",
                  float(b["requests_per_s"]) <= 85, f"{b['requests_per_s']}/s"))
for text, met, value in goals:
    print(f"- {text}: {'met' if met else 'NOT met'} ({value})")
PY
