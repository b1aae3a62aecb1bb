# SPDX-License-Identifier: MIT
# Sourced by the live-scene scripts (bench/live_scene.sh, bench/quick_scene.sh)
# with the program's name in $target: builds it (the target xaquorvs_$target)
# in Release in build/bench (as scripts/bench does) and starts a private Xvfb server, with its display
# number chosen by the server itself, and openbox, both stopped on exit. Sets
# $program and $work (a temporary folder, removed on exit).
scripts/deps libbenchmark-dev xvfb openbox
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DXAQUORVS_BUILD_TESTS=OFF -DXAQUORVS_BUILD_BENCH=ON >/dev/null
cmake --build build/bench --target "xaquorvs_$target" >/dev/null
program=build/bench/bench/$target

work=$(mktemp -d)
server_pid='' manager_pid=''
cleanup() {
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server_pid=$!
read -r number <"$work/display"
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
manager_pid=$!
sleep 1
