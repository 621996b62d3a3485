#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velmotra on the built-in virtual car: in a window when a
# display is there, otherwise as a console run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh plain >/dev/null

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/src/shell/velmotra --port sim "$@"
fi
exec build/src/cli/velmotra-cli --port sim detect "$@"
