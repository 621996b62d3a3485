#!/usr/bin/env bash
# Installs what building and running the program needs, builds velmotra and velmotra-cli (no tests: those are
# scripts/test.sh's), and starts Velmotra on the built-in virtual car: in a window when a display is there,
# otherwise as a console run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
scripts/build.sh program >/dev/null

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/src/shell/velmotra --port sim "$@"
fi
exec build/src/cli/velmotra-cli --port sim detect "$@"
