#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as on a desktop with assistive technology: on a virtual X
# display, with a D-Bus session bus and the AT-SPI accessibility bus that Qt's
# bridge sends its events to. All three are started here and stopped when the
# command ends. Usage: with_atspi.sh BUS_LAUNCHER COMMAND [ARGUMENTS...]
set -euo pipefail
launcher=$1
shift
work=$(mktemp -d)
pids=()
stop() {
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT

fail() {
    echo "with_atspi.sh: $1" >&2
    cat "$work"/*.log >&2
    exit 1
}
# Waits until the file $1 has a line, at most 10 s.
await() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    fail "$2 did not start"
}

# The X server and the session bus each write where they can be reached once
# they are ready. The X server does not reset when its last client leaves
# (the accessibility bus's launcher, which only sets a property of the root
# window): a client that connected meanwhile was refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
await "$work/display" Xvfb
export DISPLAY=":$(head -n1 "$work/display")"

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
pids+=($!)
await "$work/bus" dbus-daemon
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

"$launcher" --launch-immediately 2>"$work/launcher.log" &
pids+=($!)
# The launcher takes its name once the accessibility bus runs (asked without
# starting a launcher of the session bus's own).
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true' && break
    sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    | grep -q 'string "unix:' || fail "no accessibility bus"

"$@"
