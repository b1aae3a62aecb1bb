#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the README's Python guide as written: its install command from the top
# directory of the repository, then its example on the offscreen platform.
# The example must end by itself, without an error, within a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

# The first sh and python blocks after the guide's heading.
block() {
    awk -v language="$1" '
        /^## Use it from Python/ { guide = 1 }
        guide && !inside && $0 == "```" language { inside = 1; next }
        inside && /^```/ { exit }
        inside { print }
    ' README.md
}
command=$(block sh)
example=$(block python)
if [ -z "$command" ] || [ -z "$example" ]; then
    echo "README has no Python guide with an sh and a python block" >&2
    exit 1
fi

echo "+ $command"
PIP_DISABLE_PIP_VERSION_CHECK=1 bash -euo pipefail -c "$command"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "$example" > "$work/readout.py"
QT_QPA_PLATFORM=offscreen timeout 60 .venv/bin/python "$work/readout.py"
echo "README example ran and ended by itself"
